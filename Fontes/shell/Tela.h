#pragma once
// Window helpers shared by the program's windows.
class QWidget;

namespace tela {

// Design sizes are in twips, 15 to the pixel.
constexpr int tw(int twips) { return (twips + 7) / 15; }

// Fits the window into its screen's free area (see cabeNaTela), then centres its frame there (the
// primary screen before it has one of its own).
void centraNaTela(QWidget &janela);

// A window larger than the free area of its screen (a small screen, or a scale of 150 or 200 %)
// is made to fit it. A resizable one shrinks, down to its minimum; one that cannot (fixed size,
// controls at their design places) keeps every control where the design puts it, inside a
// scroll area, so that each one can still be reached. A window that fits is left as it is.
void cabeNaTela(QWidget &janela);

} // namespace tela
