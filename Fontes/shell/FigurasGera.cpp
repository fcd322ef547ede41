// vorlin-figuras <output.cpp>: draws the main window's pictures and writes them out as a C++
// source of their pixels (figuraPronta). It runs while the program is built, on Qt's offscreen
// platform, with the very painting code the program has.
#include "shell/FigurasProntas.h"
#include "shell/Tela.h"

#include <QGuiApplication>
#include <QFile>
#include <cstdio>

namespace figuras {

// the generator paints everything
QImage figuraPronta(const char *, QSize)
{
    return QImage();
}

} // namespace figuras

namespace {

using tela::tw;

struct Encomenda {
    const char *nome;
    QSize tamanho;
};

// What the main window shows as it opens: the command pictures at every icon size, the page and
// the side panel (sizes as frmMain_controles.cpp gives them).
QList<Encomenda> encomendas()
{
    QList<Encomenda> r;
    for (const char *nome : {"gerarPdf", "enviar", "salvaEnvia", "visualizar", "consultar", "cancelar"}) {
        for (int lado : figuras::kLadosIcone)
            r.append({nome, QSize(lado, lado)});
    }
    r.append({"paginaPdf", QSize(tw(1500), tw(1950))});
    for (const char *nome : {"disco", "globo", "lampada"})
        r.append({nome, QSize(tw(960), tw(960))});
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: vorlin-figuras <output.cpp>\n", stderr);
        return 2;
    }
    QByteArray dados;
    QByteArray tabela;
    int n = 0;
    for (const Encomenda &e : encomendas()) {
        QImage img = figuras::pintaFigura(e.nome, e.tamanho);
        if (img.isNull() || img.size() != e.tamanho) {
            std::fprintf(stderr, "vorlin-figuras: no picture %s\n", e.nome);
            return 1;
        }
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        dados += "alignas(4) const uchar kPixels" + QByteArray::number(n) + "[] = {";
        for (int y = 0; y < img.height(); ++y) {
            const uchar *linha = img.constScanLine(y);
            for (qsizetype i = 0; i < qsizetype(img.width()) * 4; ++i) {
                dados += QByteArray::number(linha[i]);
                dados += ((i + 1) % 32 == 0) ? ",\n" : ",";
            }
        }
        dados += "};\n";
        tabela += QByteArray("    {\"") + e.nome + "\", " + QByteArray::number(e.tamanho.width()) + ", "
            + QByteArray::number(e.tamanho.height()) + ", kPixels" + QByteArray::number(n) + "},\n";
        ++n;
    }
    QFile saida(QString::fromLocal8Bit(argv[1]));
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "vorlin-figuras: cannot write %s\n", argv[1]);
        return 1;
    }
    saida.write("// Written by vorlin-figuras while building: the main window's pictures as painted.\n"
                "#include \"shell/FigurasProntas.h\"\n\n"
                "namespace {\n\n"
                + dados
                + "\nstruct Pronta {\n    const char *nome;\n    int largura;\n    int altura;\n    const uchar *pixels;\n};\n\n"
                  "const Pronta kProntas[] = {\n"
                + tabela
                + "};\n\n} // namespace\n\n"
                  "namespace figuras {\n\n"
                  "QImage figuraPronta(const char *nome, QSize tamanho)\n{\n"
                  "    for (const Pronta &p : kProntas) {\n"
                  "        if (qstrcmp(p.nome, nome) == 0 && QSize(p.largura, p.altura) == tamanho)\n"
                  "            return QImage(p.pixels, p.largura, p.altura, p.largura * 4, QImage::Format_ARGB32_Premultiplied);\n"
                  "    }\n    return QImage();\n}\n\n"
                  "} // namespace figuras\n");
    return saida.error() == QFileDevice::NoError ? 0 : 1;
}
