/*
 * Draws the program's pictures with QPainter: each is a function that paints on a 100 x 100
 * canvas, and pintaEm scales that canvas to any requested size. A table pairs each picture name
 * with its painting function, and pintorDe looks one up by name. A request first tries
 * figuraPronta for a ready image of that name and size, and paints only when none is given back.
 * Public functions return pixmaps at a given size or icons holding one pixmap per size in
 * kLadosIcone, while splash paints its own scene directly in pixels.
 */
#include "shell/Figuras.h"
#include "shell/FigurasProntas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace figuras {

namespace {

// Colours shared by several pictures, so the same red, blue and green recur across them.
const QColor kVermelhoPdf(0xc6, 0x28, 0x28);
const QColor kAzul(0x1e, 0x5a, 0xa8);
const QColor kVerde(0x2e, 0x8b, 0x3e);
const QColor kTinta(0x33, 0x33, 0x33);

// Every picture is drawn on a 100 x 100 canvas scaled to the requested size.
QPixmap pintaEm(QSize tamanho, void (*pinta)(QPainter &))
{
    // The pixmap is filled transparent first, since a new QPixmap holds undefined contents.
    QPixmap px(tamanho);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 100-unit canvas onto the pixmap: a 32 x 32 request scales both axes by 0.32, while
    // a request that is not square stretches the picture.
    p.scale(tamanho.width() / 100.0, tamanho.height() / 100.0);
    pinta(p);
    return px;
}

// Draws a sheet inside r with a folded top-right corner and grey text lines, and with comFaixa a
// red band labelled PDF overhanging its left edge.
void folha(QPainter &p, const QRectF &r, bool comFaixa)
{
    // The fold takes 28% of the width; for a sheet 50 wide it cuts 14 units off the top-right
    // corner along both edges.
    const qreal dobra = r.width() * 0.28;
    QPainterPath contorno;
    contorno.moveTo(r.topLeft());
    contorno.lineTo(r.right() - dobra, r.top());
    contorno.lineTo(r.right(), r.top() + dobra);
    contorno.lineTo(r.bottomRight());
    contorno.lineTo(r.bottomLeft());
    contorno.closeSubpath();
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(contorno);

    QPainterPath canto;
    canto.moveTo(r.right() - dobra, r.top());
    canto.lineTo(r.right() - dobra, r.top() + dobra);
    canto.lineTo(r.right(), r.top() + dobra);
    canto.closeSubpath();
    p.setBrush(QColor(0xdd, 0xdd, 0xdd));
    p.drawPath(canto);

    p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1.2));
    const qreal x0 = r.left() + r.width() * 0.14;
    const qreal x1 = r.right() - r.width() * 0.14;
    // Lines run from 32% of the height to 70%, spaced 9% apart; for the 88-high page at top 6 that
    // gives five lines, at about 34, 42, 50, 58 and 66.
    for (qreal y = r.top() + r.height() * 0.32; y < r.bottom() - r.height() * 0.3; y += r.height() * 0.09)
        p.drawLine(QPointF(x0, y), QPointF(x1, y));

    if (comFaixa) {
        // The band starts 8% of the width left of the sheet, so it sticks out past the edge.
        const QRectF faixa(r.left() - r.width() * 0.08, r.bottom() - r.height() * 0.28,
                           r.width() * 0.8, r.height() * 0.2);
        p.setPen(Qt::NoPen);
        p.setBrush(kVermelhoPdf);
        p.drawRoundedRect(faixa, 2, 2);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // The font is 75% of the band height, in canvas units since the painter is scaled; qMax
        // keeps it at least 1 for tiny bands.
        f.setPixelSize(qMax(1, int(faixa.height() * 0.75)));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(faixa, Qt::AlignCenter, QStringLiteral("PDF"));
    }
}

void disquete(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(0x1b, 0x3d, 0x6e), 2));
    p.setBrush(kAzul);
    QPainterPath corpo;
    // The clipped corner is 15% of the width, like the fold of a sheet.
    const qreal c = r.width() * 0.15;
    corpo.moveTo(r.topLeft());
    corpo.lineTo(r.right() - c, r.top());
    corpo.lineTo(r.right(), r.top() + c);
    corpo.lineTo(r.bottomRight());
    corpo.lineTo(r.bottomLeft());
    corpo.closeSubpath();
    p.drawPath(corpo);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    p.drawRect(QRectF(r.left() + r.width() * 0.22, r.top() + 2, r.width() * 0.5, r.height() * 0.3));
    p.setBrush(kAzul.darker(130));
    p.drawRect(QRectF(r.left() + r.width() * 0.55, r.top() + 5, r.width() * 0.1, r.height() * 0.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.5,
                             r.width() * 0.7, r.height() * 0.42), 2, 2);
}

// base is the bottom middle of the arrow: the shaft is 44% of largura wide and the head begins 55%
// of the way up, with its tip at altura above base.
void seta(QPainter &p, const QPointF &base, qreal altura, qreal largura, const QColor &cor)
{
    QPainterPath s;
    s.moveTo(base.x() - largura * 0.22, base.y());
    s.lineTo(base.x() - largura * 0.22, base.y() - altura * 0.55);
    s.lineTo(base.x() - largura * 0.5, base.y() - altura * 0.55);
    s.lineTo(base.x(), base.y() - altura);
    s.lineTo(base.x() + largura * 0.5, base.y() - altura * 0.55);
    s.lineTo(base.x() + largura * 0.22, base.y() - altura * 0.55);
    s.lineTo(base.x() + largura * 0.22, base.y());
    s.closeSubpath();
    p.setPen(QPen(cor.darker(140), 1.5));
    p.setBrush(cor);
    p.drawPath(s);
}

void pintaGlobo(QPainter &p, const QRectF &r)
{
    // The gradient centre is moved up and left of the middle, so the lit side of the globe is at
    // the top left.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.7);
    g.setColorAt(0, QColor(0x8e, 0xc9, 0xf5));
    g.setColorAt(1, kAzul);
    p.setPen(QPen(kAzul.darker(150), 2));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 180), 1.5));
    p.drawEllipse(QRectF(r.center().x() - r.width() * 0.2, r.top(), r.width() * 0.4, r.height()));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    const qreal dy = r.height() * 0.25;
    const qreal dx = r.width() * 0.07;
    p.drawLine(QPointF(r.left() + dx, r.center().y() - dy), QPointF(r.right() - dx, r.center().y() - dy));
    p.drawLine(QPointF(r.left() + dx, r.center().y() + dy), QPointF(r.right() - dx, r.center().y() + dy));
}

} // namespace

void pintaPrograma(QPainter &p)
{
    // the paper going in at the back
    p.save();
    // Only the part of the paper above y = 24 is drawn; the printer body starting at y = 20 covers
    // the rest, so the sheet looks as if it goes in at the back.
    p.setClipRect(QRectF(0, 0, 100, 24));
    folha(p, QRectF(24, 4, 52, 40), false);
    p.restore();

    // The body is drawn after the clipped paper so that it lies on top of it.
    const QRectF corpo(6, 20, 88, 40);
    p.setPen(QPen(QColor(0x22, 0x22, 0x22), 2.5));
    p.setBrush(QColor(0xd8, 0xdc, 0xe0));
    p.drawRoundedRect(corpo, 8, 8);
    p.setBrush(QColor(0x44, 0x48, 0x50));
    p.drawRect(QRectF(16, 30, 68, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(kVerde.lighter(130));
    p.drawEllipse(QPointF(83, 50), 3.5, 3.5);
    p.setPen(QPen(QColor(0x22, 0x22, 0x22), 2.5));
    p.setBrush(QColor(0xc4, 0xc8, 0xcc));
    p.drawRect(QRectF(13, 58, 74, 7));

    // the PDF coming out at the front
    folha(p, QRectF(25, 54, 50, 44), true);
}

namespace {

void pintaPagina(QPainter &p)
{
    folha(p, QRectF(18, 6, 64, 88), true);
}

void pintaGerarPdf(QPainter &p)
{
    folha(p, QRectF(8, 4, 52, 70), true);
    // The disk overlaps the lower right of the sheet and is drawn after it, so it lies on top.
    disquete(p, QRectF(48, 50, 46, 46));
}

void pintaEnviar(QPainter &p)
{
    folha(p, QRectF(10, 10, 56, 80), false);
    // With base at y = 94 and height 62, the tip of the arrow reaches y = 32.
    seta(p, QPointF(68, 94), 62, 44, kVerde);
}

void pintaSalvaEnvia(QPainter &p)
{
    disquete(p, QRectF(6, 40, 54, 54));
    seta(p, QPointF(72, 94), 84, 44, kVerde);
}

void pintaVisualizar(QPainter &p)
{
    QPainterPath olho;
    olho.moveTo(4, 50);
    // Two quadratic curves through the same control x give a symmetric almond shape from x = 4 to
    // x = 96.
    olho.quadTo(50, 6, 96, 50);
    olho.quadTo(50, 94, 4, 50);
    p.setPen(QPen(kTinta, 3));
    p.setBrush(Qt::white);
    p.drawPath(olho);
    QRadialGradient g(QPointF(46, 46), 22);
    g.setColorAt(0, QColor(0x6f, 0xb1, 0xe6));
    g.setColorAt(1, kAzul);
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(50, 50), 20, 20);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(50, 50), 9, 9);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(44, 44), 4, 4);
}

void pintaConsultar(QPainter &p)
{
    p.setPen(QPen(QColor(0x5a, 0x3b, 0x1e), 12, Qt::SolidLine, Qt::RoundCap));
    // The handle is drawn before the lens so the lens covers its inner end.
    p.drawLine(QPointF(62, 62), QPointF(90, 90));
    QRadialGradient g(QPointF(36, 34), 34);
    g.setColorAt(0, QColor(0xf0, 0xf8, 0xff));
    g.setColorAt(1, QColor(0xa8, 0xd0, 0xf0));
    p.setBrush(g);
    p.setPen(QPen(kTinta, 6));
    p.drawEllipse(QPointF(40, 40), 28, 28);
}

void pintaCancelar(QPainter &p)
{
    QRadialGradient g(QPointF(40, 38), 55);
    g.setColorAt(0, QColor(0xf0, 0x60, 0x60));
    g.setColorAt(1, kVermelhoPdf.darker(120));
    p.setPen(QPen(kVermelhoPdf.darker(160), 2));
    p.setBrush(g);
    p.drawEllipse(QRectF(6, 6, 88, 88));
    p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32), QPointF(68, 68));
    p.drawLine(QPointF(68, 32), QPointF(32, 68));
}

void pintaDisco(QPainter &p)
{
    // a drum of storage: three stacked discs
    for (int i = 2; i >= 0; --i) {
        // Discs are drawn bottom first, at y = 66, 44 and 22, so each upper disc overlaps the one
        // below it.
        const qreal y = 22 + i * 22;
        QLinearGradient g(10, 0, 90, 0);
        g.setColorAt(0, QColor(0x7d, 0x8c, 0x9c));
        g.setColorAt(0.5, QColor(0xd6, 0xdd, 0xe4));
        g.setColorAt(1, QColor(0x6a, 0x78, 0x88));
        p.setPen(QPen(QColor(0x44, 0x4c, 0x56), 1.5));
        p.setBrush(g);
        p.drawRect(QRectF(12, y, 76, 20));
        p.drawEllipse(QRectF(12, y + 12, 76, 16));
        p.setBrush(QColor(0xc4, 0xcc, 0xd4));
        p.drawEllipse(QRectF(12, y - 8, 76, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(kVerde);
        p.drawEllipse(QPointF(78, y + 12), 3, 3);
    }
}

void pintaGloboInteiro(QPainter &p)
{
    pintaGlobo(p, QRectF(8, 8, 84, 84));
}

void pintaLampada(QPainter &p)
{
    QRadialGradient brilho(QPointF(50, 40), 48);
    brilho.setColorAt(0, QColor(255, 240, 150, 160));
    brilho.setColorAt(1, QColor(255, 240, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(brilho);
    // A soft glow is drawn behind the bulb, fading to fully transparent at a radius of 48.
    p.drawEllipse(QPointF(50, 40), 48, 48);

    QPainterPath bulbo;
    bulbo.moveTo(38, 66);
    bulbo.cubicTo(38, 54, 22, 50, 22, 36);
    bulbo.cubicTo(22, 18, 36, 8, 50, 8);
    bulbo.cubicTo(64, 8, 78, 18, 78, 36);
    bulbo.cubicTo(78, 50, 62, 54, 62, 66);
    bulbo.closeSubpath();
    QRadialGradient g(QPointF(44, 28), 40);
    g.setColorAt(0, QColor(0xff, 0xfb, 0xd0));
    g.setColorAt(1, QColor(0xf5, 0xc5, 0x18));
    p.setPen(QPen(QColor(0xa0, 0x7a, 0x00), 2));
    p.setBrush(g);
    p.drawPath(bulbo);

    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.5));
    p.setBrush(QColor(0xa8, 0xa8, 0xa8));
    // Three screw bands at y = 67, 75 and 83 form the base under the glass.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(37, 67 + i * 8, 26, 7), 3, 3);
    p.setBrush(QColor(0x55, 0x55, 0x55));
    p.drawEllipse(QRectF(44, 90, 12, 6));
}

// Pairs a picture name with the function that paints it on the 100-unit canvas.
struct Pintor {
    const char *nome;
    void (*pinta)(QPainter &);
};

const Pintor kPintores[] = {
    {"programa", pintaPrograma},   {"paginaPdf", pintaPagina},   {"gerarPdf", pintaGerarPdf},
    {"enviar", pintaEnviar},       {"salvaEnvia", pintaSalvaEnvia}, {"visualizar", pintaVisualizar},
    {"consultar", pintaConsultar}, {"cancelar", pintaCancelar},  {"disco", pintaDisco},
    {"globo", pintaGloboInteiro},  {"lampada", pintaLampada},
};

// A linear search comparing names with qstrcmp; a name not in kPintores gives nullptr.
void (*pintorDe(const char *nome))(QPainter &)
{
    for (const Pintor &p : kPintores) {
        if (qstrcmp(p.nome, nome) == 0)
            return p.pinta;
    }
    return nullptr;
}

// What the build drew ahead is taken as it is; anything else is painted now.
QPixmap desenha(const char *nome, QSize tamanho)
{
    // An empty image from figuraPronta means nothing ready for that name and size.
    const QImage pronta = figuraPronta(nome, tamanho);
    if (!pronta.isNull())
        return QPixmap::fromImage(pronta);
    return pintaEm(tamanho, pintorDe(nome));
}

QIcon icone(const char *nome)
{
    QIcon i;
    // One pixmap is added per entry of kLadosIcone, so QIcon can pick the closest size for each
    // use.
    for (int lado : kLadosIcone)
        i.addPixmap(desenha(nome, QSize(lado, lado)));
    return i;
}

} // namespace

// Paints directly, without asking figuraPronta; an unknown name gives a null QImage.
QImage pintaFigura(const char *nome, QSize tamanho)
{
    void (*pinta)(QPainter &) = pintorDe(nome);
    return pinta ? pintaEm(tamanho, pinta).toImage() : QImage();
}

// Each named picture is reached only through desenha with its table name, so a name here must
// match an entry of kPintores.
QPixmap programa(QSize tamanho)
{
    return desenha("programa", tamanho);
}

QPixmap paginaPdf(QSize tamanho)
{
    return desenha("paginaPdf", tamanho);
}

// Icons take no size, since every size in kLadosIcone is drawn.
QIcon gerarPdf()
{
    return icone("gerarPdf");
}

QIcon enviar()
{
    return icone("enviar");
}

QIcon salvaEnvia()
{
    return icone("salvaEnvia");
}

QIcon visualizar()
{
    return icone("visualizar");
}

QIcon consultar()
{
    return icone("consultar");
}

QIcon cancelar()
{
    return icone("cancelar");
}

QPixmap disco(QSize tamanho)
{
    return desenha("disco", tamanho);
}

QPixmap globo(QSize tamanho)
{
    return desenha("globo", tamanho);
}

QPixmap lampada(QSize tamanho)
{
    return desenha("lampada", tamanho);
}

// Unlike the other pictures, the splash is drawn in pixels of the requested size, with positions
// taken as fractions of the width and height.
QPixmap splash(QSize tamanho)
{
    QPixmap px(tamanho);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal w = tamanho.width();
    const qreal h = tamanho.height();

    QLinearGradient fundo(0, 0, 0, h);
    fundo.setColorAt(0, QColor(0x1e, 0x4e, 0x8c));
    fundo.setColorAt(1, QColor(0x0d, 0x26, 0x48));
    // The gradient covers the whole pixmap, so no transparent fill is needed first.
    p.fillRect(QRectF(0, 0, w, h), fundo);

    // the printer with a page coming out
    const QRectF impressora(w * 0.07, h * 0.36, w * 0.3, h * 0.28);
    p.setPen(QPen(QColor(0x22, 0x22, 0x22), 2));
    p.setBrush(QColor(0xd8, 0xdc, 0xe0));
    p.drawRoundedRect(impressora, 8, 8);
    p.setBrush(QColor(0x44, 0x48, 0x50));
    p.drawRect(QRectF(impressora.left() + impressora.width() * 0.12, impressora.top() + impressora.height() * 0.2,
                      impressora.width() * 0.76, impressora.height() * 0.12));
    p.setPen(Qt::NoPen);
    p.setBrush(kVerde.lighter(130));
    p.drawEllipse(QPointF(impressora.right() - 12, impressora.bottom() - 12), 4, 4);
    {
        p.save();
        const QRectF pag(impressora.left() + impressora.width() * 0.18, h * 0.1,
                         impressora.width() * 0.64, impressora.top() - h * 0.1 + impressora.height() * 0.25);
        // The clip ends at 26% of the printer's height, just below the slot, so the sheet looks as
        // if it goes in at the top.
        p.setClipRect(QRectF(0, 0, w, impressora.top() + impressora.height() * 0.26));
        folha(p, pag, false);
        p.restore();
    }
    p.setPen(QPen(QColor(0x22, 0x22, 0x22), 2));
    p.setBrush(QColor(0xc4, 0xc8, 0xcc));
    // The tray starts 2 pixels above the printer's bottom edge so the two outlines join.
    p.drawRect(QRectF(impressora.left() + impressora.width() * 0.1, impressora.bottom() - 2,
                      impressora.width() * 0.8, h * 0.08));
    folha(p, QRectF(impressora.left() + impressora.width() * 0.2, impressora.bottom() + h * 0.02,
                    impressora.width() * 0.6, h * 0.26), true);

    // the name
    const QRectF texto(w * 0.43, h * 0.22, w * 0.53, h * 0.22);
    QFont titulo(QStringLiteral("DejaVu Sans"));
    titulo.setBold(true);
    // the largest size at which the name fits the space beside the printer
    for (int pixels = int(h * 0.14); pixels > 6; --pixels) {
        // For a 300-pixel-high splash the search starts at 42 pixels; if no size fits, the font
        // keeps the last size tried, 7 pixels.
        titulo.setPixelSize(pixels);
        if (QFontMetricsF(titulo).horizontalAdvance(QStringLiteral("Vorlin Printer")) <= texto.width())
            break;
    }
    p.setFont(titulo);
    p.setPen(Qt::white);
    p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vorlin Printer"));

    // a row of small pages under the name: what the program makes
    for (int i = 0; i < 4; ++i)
        folha(p, QRectF(w * 0.43 + i * w * 0.09, h * 0.5, w * 0.065, h * 0.15), false);

    p.setPen(QPen(QColor(0x8e, 0xb8, 0xe8), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel offset puts the 1-pixel border on whole pixels inside the edge.
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return px;
}

} // namespace figuras
