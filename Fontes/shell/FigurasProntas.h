#pragma once
// The main window's pictures are drawn once, when the program is built (vorlin-figuras), and
// start-up takes their pixels as they are instead of painting them again.
#include <QImage>
#include <QSize>

namespace figuras {

// the sizes of every command picture
inline constexpr int kLadosIcone[] = {16, 24, 32, 48};

// A picture the build drew, its pixels exactly as painted (premultiplied ARGB); null when the
// build did not draw that picture at that size.
QImage figuraPronta(const char *nome, QSize tamanho);

// Paints a picture by its name ("disco", "gerarPdf", ...), never taking a drawn one; null for
// a name that is not a picture.
QImage pintaFigura(const char *nome, QSize tamanho);

} // namespace figuras
