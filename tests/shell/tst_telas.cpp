// Every window on a 1280 x 1024 screen (tools/tela-1280x1024.json), run by CTest at the scales
// 100, 150 and 200 % (QT_SCALE_FACTOR): the window fits the screen's free area, and every control can be reached,
// in sight or by scrolling. The windows carry the demo office of the local portal, so that long
// names are there to be read.
#include "EscritorioLogado.h"
#include "PortalLocal.h"
#include "history/frmConsulta.h"
#include "portal/frmLogin.h"
#include "publication/frmInform.h"
#include "shell/ModFuncs.h"
#include "shell/frmSplash.h"
#include "transfer/frmMultiplos.h"
#include "transfer/frmTransferencia.h"
#include "shell/frmMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kFolga = 4;

// what the user types into, picks or clicks
bool interativo(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// The controls the user works with, leaving out the parts of a control (a combo's line, a
// grid's header).
QList<QWidget *> controles(QWidget &janela)
{
    QList<QWidget *> r;
    for (QWidget *w : janela.findChildren<QWidget *>()) {
        if (w->isWindow() || !interativo(w) || !w->isVisibleTo(&janela))
            continue;
        bool parte = false;
        for (QWidget *p = w->parentWidget(); p && p != &janela; p = p->parentWidget())
            parte = parte || interativo(p);
        if (!parte)
            r << w;
    }
    return r;
}

QRect naJanela(const QWidget &janela, const QWidget &w)
{
    return QRect(w.mapTo(&janela, QPoint(0, 0)), w.size());
}

// Whether the control is in sight, at once or after its scroll area has brought it there.
QString alcanca(QWidget &janela, QWidget &w)
{
    QRect area = janela.rect();
    for (QWidget *p = w.parentWidget(); p && p != &janela; p = p->parentWidget()) {
        if (auto *rolagem = qobject_cast<QScrollArea *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            rolagem && rolagem->widget() == p) {
            rolagem->ensureWidgetVisible(&w, 0, 0);
            area = naJanela(janela, *rolagem->viewport());
            if (!janela.rect().contains(area))
                return QStringLiteral("a área de rolagem sai da janela");
            break;
        }
    }
    const QRect lugar = naJanela(janela, w);
    // A control larger than the scroll area is reached when its top left part is in sight; a
    // few pixels may stay out (a grid that hides its own border, a scroll one pixel short).
    QRect visto(lugar.topLeft(), lugar.size().boundedTo(area.size()));
    if (visto.width() > 16 && visto.height() > 16)
        visto.adjust(kFolga, kFolga, -kFolga, -kFolga);
    if (!area.contains(visto))
        return QStringLiteral("%1 fora do alcance: %2,%3 %4x%5 em %6x%7")
            .arg(w.objectName())
            .arg(lugar.x())
            .arg(lugar.y())
            .arg(lugar.width())
            .arg(lugar.height())
            .arg(area.width())
            .arg(area.height());
    return QString();
}

// The part of a user's line the list shows: the ids after the blanks are kept out of sight.
QString parteVisivel(const QString &texto)
{
    return texto.section(QLatin1Char('|'), 0, 0).trimmed();
}

} // namespace

class TstTelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cabeNaTela_data();
    void cabeNaTela();
    void usuariosLegiveis();

private:
    std::unique_ptr<PortalLocal> m_portal;
    std::unique_ptr<EscritorioLogado<>> m_escritorio;
    std::unique_ptr<ModFuncs> m_funcs;

    // the window of that name, shown in the logged-in office
    std::unique_ptr<QWidget> abre(const QString &nome);
    void confere(QWidget &janela, bool dobrada);
};

void TstTelas::initTestCase()
{
    // the screen the scale applies to: 1280 x 1024 device pixels
    const QScreen *s = QGuiApplication::primaryScreen();
    QVERIFY(s);
    const qreal escala = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(s->devicePixelRatio(), escala);
    QVERIFY(qAbs(s->geometry().width() * escala - 1280) <= escala);
    QVERIFY(qAbs(s->geometry().height() * escala - 1024) <= escala);
    m_portal = std::make_unique<PortalLocal>();
    QVERIFY2(m_portal->ativo(), qPrintable(m_portal->falha()));
}

void TstTelas::init()
{
    m_escritorio = std::make_unique<EscritorioLogado<>>(*m_portal);
    QVERIFY2(m_escritorio->logado, qPrintable(m_escritorio->amb.Erro()));
    m_funcs = std::make_unique<ModFuncs>(m_escritorio->servicos);
}

void TstTelas::cleanup()
{
    if (m_escritorio) {
        ScriptedUi &ui = m_escritorio->home.ui;
        QVERIFY2(ui.inesperadas.isEmpty(), qPrintable(ui.inesperadas.join(QLatin1Char('\n'))));
    }
    m_funcs.reset();
    m_escritorio.reset();
}

std::unique_ptr<QWidget> TstTelas::abre(const QString &nome)
{
    classAmbiente &a = m_escritorio->amb;
    std::unique_ptr<QWidget> janela;
    if (nome == QLatin1String("frmSplash")) {
        janela = std::make_unique<frmSplash>();
    } else if (nome == QLatin1String("frmMain")) {
        // as the printer starts it, with the session the office stored
        frmMain::Janelas janelas;
        janelas.splash = [](QWidget *) {};
        auto principal = std::make_unique<frmMain>(m_escritorio->servicos, *m_funcs, janelas);
        principal->Carrega(m_escritorio->home.criaArquivo(QStringLiteral("spool/Balancete Demo.pdf")));
        janela = std::move(principal);
    } else if (nome == QLatin1String("frmLogin")) {
        static bool modoDebug = false;
        janela = std::make_unique<frmLogin>(a, *m_funcs, modoDebug);
    } else if (nome == QLatin1String("frmInform")) {
        a.Enviar.Inicia(m_escritorio->home.relogio.hoje());
        janela = std::make_unique<frmInform>(a, *m_funcs);
    } else if (nome == QLatin1String("frmConsulta")) {
        janela = std::make_unique<frmConsulta>(a, *m_funcs);
    } else if (nome.startsWith(QLatin1String("frmTransferencia"))) {
        m_escritorio->home.config->grava(QStringLiteral("Config"), QStringLiteral("TransDetail"),
                                         nome.endsWith(QLatin1String("aberta")) ? QStringLiteral("1") : QStringLiteral("0"));
        janela = std::make_unique<frmTransferencia>(a, *m_funcs);
    } else if (nome == QLatin1String("frmMultiplos")) {
        janela = std::make_unique<frmMultiplos>(a, *m_funcs);
    }
    if (!janela)
        return janela;
    janela->show();
    // the timers that would close or publish are not waited for
    for (QTimer *t : janela->findChildren<QTimer *>())
        t->stop();
    QCoreApplication::processEvents();
    return janela;
}

void TstTelas::confere(QWidget &janela, bool dobrada)
{
    const QScreen *s = janela.screen();
    QVERIFY(s);
    const QRect livre = s->availableGeometry();
    QVERIFY2(livre.contains(janela.frameGeometry()),
             qPrintable(QStringLiteral("%1x%2 em %3x%4")
                            .arg(janela.frameGeometry().width())
                            .arg(janela.frameGeometry().height())
                            .arg(livre.width())
                            .arg(livre.height())));
    const QList<QWidget *> lista = controles(janela);
    QVERIFY(!lista.isEmpty() || janela.objectName() == QLatin1String("frmSplash"));
    for (QWidget *w : lista) {
        // the folded transfer window leaves its notices part out on purpose: "Mostrar Detalhes"
        // unfolds it (the unfolded row checks it)
        if (dobrada && w->mapTo(&janela, QPoint(0, 0)).y() >= janela.height())
            continue;
        const QString falha = alcanca(janela, *w);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
    }
}

void TstTelas::cabeNaTela_data()
{
    QTest::addColumn<QString>("nome");
    for (const char *nome : {"frmSplash", "frmMain", "frmLogin", "frmInform", "frmConsulta", "frmTransferencia dobrada",
                             "frmTransferencia aberta", "frmMultiplos"})
        QTest::newRow(nome) << QString::fromLatin1(nome);
}

void TstTelas::cabeNaTela()
{
    QFETCH(QString, nome);
    const std::unique_ptr<QWidget> janela = abre(nome);
    QVERIFY(janela);
    confere(*janela, nome.endsWith(QLatin1String("dobrada")));
}

void TstTelas::usuariosLegiveis()
{
    // Every user of every client: names and e-mail addresses longer than the list is wide.
    const std::unique_ptr<QWidget> janela = abre(QStringLiteral("frmInform"));
    auto *marcarTodos = janela->findChild<QCheckBox *>(QStringLiteral("chkMarcarClientes"));
    auto *usuarios = janela->findChild<QListWidget *>(QStringLiteral("lstUsuarios"));
    QVERIFY(marcarTodos && usuarios);
    marcarTodos->click();
    QVERIFY(usuarios->count() > 0);
    int cortados = 0;
    for (int i = 0; i < usuarios->count(); ++i) {
        const QListWidgetItem &item = *usuarios->item(i);
        const QString visivel = parteVisivel(item.text());
        QVERIFY(!visivel.isEmpty());
        if (usuarios->visualItemRect(&item).left() + usuarios->fontMetrics().horizontalAdvance(visivel)
            > usuarios->viewport()->width())
            ++cortados;
        // the list does not scroll sideways (that would show the ids): the tip shows the whole line
        QCOMPARE(parteVisivel(item.toolTip()), visivel);
    }
    QVERIFY(cortados > 0);
}

QTEST_MAIN(TstTelas)
#include "tst_telas.moc"
