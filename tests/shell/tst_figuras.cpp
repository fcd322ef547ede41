// The main window's pictures come drawn from the build: each one the window shows is there, and
// its pixels are exactly what painting it now gives.
#include "shell/FigurasProntas.h"
#include "tst_frmmain_bancada.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

// Each data row checks one control of the main window against the picture the build drew for it,
// at every size the control actually shows.
class TstFiguras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void comoPintadas_data();
    void comoPintadas();
};

void TstFiguras::comoPintadas_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("figura");
    // Pairs a control's object name with the name of its picture; each row is named after the
    // control, so a failure points at the widget.
    const char *const pares[][2] = {
        {"imgPDF", "paginaPdf"},      {"picEspaco", "disco"},         {"picInternet", "globo"},
        {"picDica", "lampada"},       {"cmdGerar", "gerarPdf"},       {"cmdEnviar", "enviar"},
        {"cmdSalvaEnvia", "salvaEnvia"}, {"cmdVisualiza", "visualizar"}, {"cmdConsulta", "consultar"},
        {"cmdCancela", "cancelar"},
    };
    for (const auto &par : pares)
        QTest::newRow(par[0]) << QString::fromLatin1(par[0]) << QString::fromLatin1(par[1]);
}

void TstFiguras::comoPintadas()
{
    QFETCH(QString, controle);
    QFETCH(QString, figura);
    FrmMainBancada b;
    QWidget *w = b.controle(controle);
    QVERIFY(w);
    QList<QImage> mostradas;
    // A label shows a single pixmap. Any other control is taken as a tool button, whose icon must
    // hold exactly one pixmap per entry of kLadosIcone before each of them is checked.
    if (auto *l = qobject_cast<QLabel *>(w)) {
        mostradas << l->pixmap().toImage();
    } else {
        const QIcon icone = qobject_cast<QToolButton *>(w)->icon();
        QCOMPARE(icone.availableSizes().size(), int(std::size(figuras::kLadosIcone)));
        for (const QSize &s : icone.availableSizes())
            mostradas << icone.pixmap(s).toImage();
    }
    const QByteArray nome = figura.toLatin1();
    for (const QImage &mostrada : mostradas) {
        // The prebuilt figure is looked up by name at the shown size; a null image means the build
        // has no drawing for that size.
        const QImage pronta = figuras::figuraPronta(nome.constData(), mostrada.size());
        QVERIFY2(!pronta.isNull(), qPrintable(QStringLiteral("%1 %2x%3 not drawn by the build")
                                                  .arg(figura)
                                                  .arg(mostrada.width())
                                                  .arg(mostrada.height())));
        // Both sides are converted to the prebuilt image's format, so only pixels are compared,
        // not storage layout. The second comparison proves that painting the figure now still
        // reproduces the prebuilt bytes.
        QCOMPARE(mostrada.convertToFormat(pronta.format()), pronta);
        QCOMPARE(figuras::pintaFigura(nome.constData(), mostrada.size()).convertToFormat(pronta.format()), pronta);
    }
}

QTEST_MAIN(TstFiguras)
#include "tst_figuras.moc"
