// The transfer window against scripted portal replies and a scripted FTP session: its controls,
// the details part and its stored choice, the timer that runs the publication once, the bar, the
// lines per display code, a publication with notices, the failures, and what may close it when.
#include "FtpRoteirizado.h"
#include "TestHome.h"
#include "TextoTeste.h"
#include "platform/Ansi.h"
#include "shell/ModFuncs.h"
#include "shell/Tela.h"
#include "shell/classAmbiente.h"
#include "transfer/frmTransferencia.h"
#include "tst_envia_apoio.h"

#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using tela::tw;

namespace {

// System name that opens every scripted portal reply, and the title each expected message box must
// carry.
const QString kSistema = QStringLiteral("Vorlin Printer");
// Caption the title label holds until a message or the end of the publication replaces it.
const QString kTituloInicial = QStringLiteral("O Arquivo esta sendo enviado:");
// Caption the failure rows expect in the title label, drawn in red.
const QString kVermelha = QStringLiteral("Houveram erros durante a publicação!");
// three pieces: 100, 100 and the last 50 bytes
const QByteArray kConteudo = QByteArray("%PDF-1.4\n") + QByteArray(232, 'x') + QByteArray("\n%%EOF\n");

// Copies the list texts in row order, so a whole list is checked with one QCOMPARE against a
// QStringList.
QStringList itens(const QListWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// True only for an exact WindowText colour of 255,0,0; any other shade of red counts as not red.
bool vermelho(const QLabel *l)
{
    return l->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
}

// Counts the paint events a widget gets.
class Pinturas : public QObject {
public:
    // Starts at 0 and grows by one for each Paint event the watched widget receives.
    int vezes = 0;
    // Returns false so that painting still reaches the widget; the filter only counts.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++vezes;
        return false;
    }
};

} // namespace

// A logged-in environment with a delivered document and a record the dialog validated; the
// portal answers from the fields below and the FTP session is scripted.
struct Bancada {
    // Supplies the message box recorder, the scripted HTTP client, the config store and the
    // program folder used below.
    TestHome home;
    Registro registro;
    // Members are built in declaration order, so registro must stay above ftp, and home and ftp
    // above servicos, which funcs and ambiente then use.
    FtpRoteirizado ftp{registro};
    plataforma::Servicos servicos = home.servicos(home.http, ftp);
    ModFuncs funcs{servicos};
    classAmbiente ambiente{servicos};
    // Full path of the delivered file, set in the constructor and handed to the environment as
    // both file and type.
    QString documento;

    // Reply to the registration request; its second line carries the record ids. Rows replace it
    // with "101*102" for two records, or with an error reply.
    QString respostaRegistro = linhas({kSistema, QStringLiteral("101")});
    QHash<QString, QString> listas;   // notice list by record id; empty by default

    // Builds one ready environment per test. The HTTP handler is installed last and captures this,
    // so the bench must outlive every request the window makes.
    Bancada()
    {
        registro.ui = &home.ui;
        home.criaPastaPrograma();
        documento = home.criaArquivo(QStringLiteral("spool/Balancete Março.pdf"), kConteudo);
        ambiente.setArquivo(documento);
        ambiente.setTipo(documento);
        ambiente.lngLogin_ID = 77;
        ambiente.lngSessao = 4711;
        ambiente.lngAdmin = 1;
        ambiente.FtpServidor = QStringLiteral("ftp.escritorio.com.br");
        ambiente.FtpUsuario = QStringLiteral("demo");
        ambiente.FtpSenha = QStringLiteral("segredo");
        // Fills the record the dialog would have validated, so the timer handler can publish
        // without the dialog.
        preencheRegistro(ambiente, {12}, QStringLiteral("3|8|0|0|0|"));
        // Routes each request by a substring of its URL. Registration gets respostaRegistro, the
        // notice list is looked up by the value after "&u=", and the notice start gets a fixed "1"
        // reply. Any other URL gets an empty reply.
        home.http.resposta = [this](const QByteArray &bytes) {
            // Requests arrive ANSI-encoded and are decoded before matching, so accented text in a
            // query still compares as QString.
            const QString url = plataforma::deAnsi(bytes);
            QString resposta;
            if (url.contains(QLatin1String("/printer/publica_b_novo.asp?")))
                resposta = respostaRegistro;
            else if (url.contains(QLatin1String("printer/avisos_b.asp?")))
                resposta = listas.value(valorDe(url, QStringLiteral("&u=")));
            else if (url.contains(QLatin1String("/printer/avisos.asp?")))
                resposta = linhas({kSistema, QStringLiteral("1")});
            // An unmatched URL returns an empty string, encoded like the others.
            return plataforma::paraAnsi(resposta);
        };
    }

    // Showing the window is what arms its timer, as janelaAoAbrir checks. The unique_ptr destroys
    // the window when the test or a reassignment drops it.
    std::unique_ptr<frmTransferencia> abre()
    {
        auto j = std::make_unique<frmTransferencia>(ambiente, funcs);
        j->show();
        return j;
    }
    // Counts registration requests among all URLs sent, which shows how many times a publication
    // actually ran.
    int registros() const
    {
        int n = 0;
        for (const QByteArray &u : home.http.urls)
            n += u.contains("publica_b_novo.asp") ? 1 : 0;
        return n;
    }
    // Reads the stored choice for the details part that the window writes when it closes.
    QString transDetail() const { return home.config->le(QStringLiteral("Config"), QStringLiteral("TransDetail")); }
};

// Finds a child by object name; returns null when no child of that type has the name. T defaults
// to QWidget for checks that need only visibility or geometry.
template <typename T = QWidget>
T *controle(const QWidget &janela, const char *nome)
{
    return janela.findChild<T *>(QString::fromLatin1(nome));
}

class TstFrmTransferencia : public QObject {
    Q_OBJECT

private slots:
    // A fresh bench for each test function and each data row, so stored config, queued answers and
    // scripted failures never carry over.
    void init() { m_b = std::make_unique<Bancada>(); }
    void cleanup();

    void controles_data();
    void controles();
    void janelaAoAbrir();
    void detalhes_data();
    void detalhes();
    void timerPublicaUmaVez();
    void progresso_data();
    void progresso();
    void mensagens_data();
    void mensagens();
    void publicacaoComAvisos();
    void falhas_data();
    void falhas();
    void registroNaoValidado();
    void fechamento_data();
    void fechamento();

private:
    std::unique_ptr<Bancada> m_b;
};

void TstFrmTransferencia::cleanup()
{
    // Any message box the recorder did not expect fails the test here. Tests that expect one queue
    // an answer with responde before it appears.
    QVERIFY2(m_b->home.ui.inesperadas.isEmpty(), qPrintable(m_b->home.ui.inesperadas.join(QLatin1Char('\n'))));
    m_b.reset();
}

// One row per control: object name, expected text, place in twips and whether it is visible right
// after opening.
void TstFrmTransferencia::controles_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QRect>("lugar");   // twips; width 0: the label sizes itself to its text
    QTest::addColumn<bool>("visivel");

    QTest::newRow("iblTituloArquivo") << "iblTituloArquivo" << kTituloInicial << QRect(240, 360, 0, 0) << true;
    QTest::newRow("pbTransferencia") << "pbTransferencia" << QString() << QRect(180, 720, 5895, 615) << true;
    QTest::newRow("cmdDetalhes") << "cmdDetalhes" << "Ocultar Detalhes" << QRect(240, 1560, 2175, 495) << true;
    // cmdOk starts hidden and appears only once a publication is over.
    QTest::newRow("cmdOk") << "cmdOk" << "Ok" << QRect(4860, 1620, 1275, 495) << false;
    QTest::newRow("iblAvisos") << "iblAvisos" << "Avisos" << QRect(300, 2340, 1200, 240) << true;
    QTest::newRow("iblEmpresa") << "iblEmpresa" << "Empresa" << QRect(600, 2640, 5430, 240) << true;
    QTest::newRow("iblUsuario") << "iblUsuario" << "Nome; Email" << QRect(960, 3000, 0, 0) << true;
    QTest::newRow("lstEmails") << "lstEmails" << QString() << QRect(120, 3360, 6015, 2220) << true;
}

// Checks each control's place, size, visibility and text in the unfolded window.
void TstFrmTransferencia::controles()
{
    QFETCH(QString, nome);
    QFETCH(QString, texto);
    QFETCH(QRect, lugar);
    QFETCH(bool, visivel);

    // Stores "1" so the window opens unfolded; otherwise lstEmails would fall outside the window
    // and the containment check below would fail.
    m_b->home.config->grava(QStringLiteral("Config"), QStringLiteral("TransDetail"), QStringLiteral("1"));
    const auto janela = m_b->abre();
    QWidget *w = janela->findChild<QWidget *>(nome);
    QVERIFY(w);
    QCOMPARE(w->isVisible(), visivel);
    // tw converts twips to pixels, so the layout is compared in the same units the window uses.
    QCOMPARE(w->pos(), QPoint(tw(lugar.left()), tw(lugar.top())));
    if (lugar.width() > 0)
        QCOMPARE(w->size(), QSize(tw(lugar.width()), tw(lugar.height())));
    else
        QCOMPARE(w->size(), w->sizeHint());
    // the whole control lies inside the unfolded window
    QVERIFY(janela->rect().contains(w->geometry()));
    // Text is checked only for labels and push buttons. The bar and the list have empty expected
    // text that is never read.
    if (auto *l = qobject_cast<QLabel *>(w))
        QCOMPARE(l->text(), texto);
    else if (auto *b = qobject_cast<QPushButton *>(w))
        QCOMPARE(b->text(), texto);
}

// Built on the stack and not shown, so the state right after construction is checked before any
// activation.
void TstFrmTransferencia::janelaAoAbrir()
{
    frmTransferencia janela(m_b->ambiente, m_b->funcs);
    QCOMPARE(janela.windowTitle(), QStringLiteral("Transferencia de Arquivo"));
    QCOMPARE(janela.font().family(), QStringLiteral("Verdana"));
    QCOMPARE(janela.font().pointSizeF(), 9.75);
    // no close box, no minimise or maximise button
    const Qt::WindowFlags f = janela.windowFlags();
    QVERIFY(!(f & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)));
    auto *barra = controle<QProgressBar>(janela, "pbTransferencia");
    QCOMPARE(barra->minimum(), 0);
    QCOMPARE(barra->maximum(), 100);
    QCOMPARE(barra->value(), 0);
    auto *lista = controle<QListWidget>(janela, "lstEmails");
    QCOMPARE(lista->count(), 0);
    QCOMPARE(lista->palette().color(QPalette::Base), QColor(Qt::white));
    // The timer is found as a child named "Timer": 2000 ms, single shot, and idle until the window
    // is shown.
    auto *timer = controle<QTimer>(janela, "Timer");
    QCOMPARE(timer->interval(), 2000);
    QVERIFY(timer->isSingleShot());
    QVERIFY(!timer->isActive());

    // activation: bar back to 0, the working caption, the timer armed
    janela.Progress(40, 100);
    janela.show();
    QCOMPARE(janela.windowTitle(), QStringLiteral("Transmitindo arquivo para o Vorlin"));
    QCOMPARE(barra->value(), 0);
    QVERIFY(timer->isActive());
    // The timer is armed but has not fired yet, so no request has been sent.
    QVERIFY(m_b->home.http.urls.isEmpty());
}

// The stored value decides whether the window opens unfolded. "1" and "-1" open it, "0" and a
// missing value keep it folded. An empty or non-boolean value keeps it folded and shows one error
// box.
void TstFrmTransferencia::detalhes_data()
{
    QTest::addColumn<bool>("guardado");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("aberto");
    QTest::addColumn<bool>("erro");   // the value cannot be read as a truth value

    QTest::newRow("primeira vez, sem valor") << false << QString() << false << false;
    QTest::newRow("0") << true << QStringLiteral("0") << false << false;
    QTest::newRow("1") << true << QStringLiteral("1") << true << false;
    QTest::newRow("-1") << true << QStringLiteral("-1") << true << false;
    QTest::newRow("vazio") << true << QString() << false << true;
    QTest::newRow("texto") << true << QStringLiteral("sim") << false << true;
}

void TstFrmTransferencia::detalhes()
{
    QFETCH(bool, guardado);
    QFETCH(QString, valor);
    QFETCH(bool, aberto);
    QFETCH(bool, erro);

    Bancada &b = *m_b;
    if (guardado)
        b.home.config->grava(QStringLiteral("Config"), QStringLiteral("TransDetail"), valor);
    // The error rows expect one box, so an Ok answer is queued for it.
    if (erro)
        b.home.ui.responde(plataforma::Resposta::Ok);

    // Opened as last time, the button naming what its click does; unfolded down to the list,
    // folded just below the buttons.
    const auto dobrada = [](const frmTransferencia &j) {
        // Folded: the height reaches the bottom of cmdOk but stops at or above the top of Line1.
        return j.height() >= controle(j, "cmdOk")->geometry().bottom() && j.height() <= controle(j, "Line1")->y();
    };
    const auto desdobrada = [](const frmTransferencia &j) {
        // Unfolded: the height reaches the bottom of the notice list.
        return j.height() >= controle(j, "lstEmails")->geometry().bottom();
    };
    auto janela = b.abre();
    QCOMPARE(janela->blnShowDetail, aberto);
    QVERIFY(aberto ? desdobrada(*janela) : dobrada(*janela));
    QCOMPARE(controle<QPushButton>(*janela, "cmdDetalhes")->text(),
             aberto ? QStringLiteral("Ocultar Detalhes") : QStringLiteral("Mostrar Detalhes"));
    // An unreadable value produces exactly one box, whose text names frmTransferencia - Form_Load.
    QCOMPARE(b.home.ui.caixas.size(), erro ? 1 : 0);
    if (erro)
        QVERIFY(b.home.ui.caixas.first().caixa.texto.contains(QStringLiteral("frmTransferencia - Form_Load")));

    // each click turns the part over and names what the next click does
    auto *detalhes = controle<QPushButton>(*janela, "cmdDetalhes");
    detalhes->click();
    QCOMPARE(janela->blnShowDetail, !aberto);
    QVERIFY(aberto ? dobrada(*janela) : desdobrada(*janela));
    QCOMPARE(detalhes->text(), aberto ? QStringLiteral("Mostrar Detalhes") : QStringLiteral("Ocultar Detalhes"));

    // closing stores the choice, and the next window opens with it
    janela->Timer_Timer();
    controle<QPushButton>(*janela, "cmdOk")->click();
    QVERIFY(!janela->isVisible());
    // Stores the state after the click. Row "1" opened unfolded, was folded by the click and
    // stores "0"; row "sim" opened folded and stores "1".
    QCOMPARE(b.transDetail(), aberto ? QStringLiteral("0") : QStringLiteral("1"));
    // Reassigning destroys the first window before the second is built, so only the stored value
    // links them.
    janela = b.abre();
    QCOMPARE(janela->blnShowDetail, !aberto);
    QVERIFY(aberto ? dobrada(*janela) : desdobrada(*janela));
    QCOMPARE(controle<QPushButton>(*janela, "cmdDetalhes")->text(),
             aberto ? QStringLiteral("Mostrar Detalhes") : QStringLiteral("Ocultar Detalhes"));
}

void TstFrmTransferencia::timerPublicaUmaVez()
{
    Bancada &b = *m_b;
    const auto janela = b.abre();
    auto *timer = controle<QTimer>(*janela, "Timer");
    QVERIFY(timer->isActive());
    // Calling the handler directly stops the pending timer, so the publication cannot run a second
    // time by itself.
    janela->Timer_Timer();
    QVERIFY(!timer->isActive());
    // On failure the message shows the environment's error text.
    QVERIFY2(b.ambiente.Enviado(), qPrintable(b.ambiente.Erro()));
    QCOMPARE(b.registros(), 1);
    // The scripted FTP session must have received the whole file, all three pieces in order.
    QCOMPARE(b.ftp.recebidos, kConteudo);
    QVERIFY(controle(*janela, "cmdOk")->isVisible());
    // the events of the upload reached this window
    QCOMPARE(controle<QProgressBar>(*janela, "pbTransferencia")->value(), 100);
    QCOMPARE(controle<QLabel>(*janela, "iblTituloArquivo")->text(), QStringLiteral("Arquivo Transmitido"));

    // nothing runs it again until the window is shown anew
    QCoreApplication::processEvents();
    QCOMPARE(b.registros(), 1);
    // Hiding and showing again re-arms the timer through activation.
    janela->hide();
    janela->show();
    QVERIFY(timer->isActive());
}

// The bar is sent bytes times 100 over total, truncated. For example 200 of 300 gives 66 and 999
// of 1000 gives 99. A zero total gives 100, and more than the total is held at 100.
void TstFrmTransferencia::progresso_data()
{
    QTest::addColumn<qint64>("enviados");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("barra");

    // 2^30. Totals of 4 and 5 GiB exceed the int range, so these rows catch any narrowing before
    // the division.
    const qint64 giga = qint64(1) << 30;
    QTest::newRow("arquivo vazio") << qint64(0) << qint64(0) << 100;
    QTest::newRow("inicio") << qint64(0) << qint64(250) << 0;
    QTest::newRow("parte inteira so") << qint64(200) << qint64(300) << 66;
    QTest::newRow("quase") << qint64(999) << qint64(1000) << 99;
    QTest::newRow("completo") << qint64(250) << qint64(250) << 100;
    QTest::newRow("acima de 2 GiB") << 3 * giga << 4 * giga << 75;
    // 100 bytes of 5 GiB truncates to 0.
    QTest::newRow("5 GiB, um pedaco") << qint64(100) << 5 * giga << 0;
    QTest::newRow("5 GiB completo") << 5 * giga << 5 * giga << 100;
    QTest::newRow("mais que o total") << qint64(300) << qint64(250) << 100;
}

void TstFrmTransferencia::progresso()
{
    QFETCH(qint64, enviados);
    QFETCH(qint64, total);
    QFETCH(int, barra);

    frmTransferencia janela(m_b->ambiente, m_b->funcs);
    // Sets 37 first, so a row that expects 0 proves the bar was actually written.
    janela.Progress(37, 100);
    janela.Progress(enviados, total);
    QCOMPARE(controle<QProgressBar>(janela, "pbTransferencia")->value(), barra);
}

// What each message code changes. 0 sets the company label, 1 the user label, 2 appends a list
// line, 3 shows an information box, 4 sets the title and 5 sets the title in red. Any other code
// changes nothing.
void TstFrmTransferencia::mensagens_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("emVermelho");
    QTest::addColumn<QString>("empresa");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QStringList>("lista");
    QTest::addColumn<bool>("caixa");

    const QString texto = QStringLiteral("Construtora Alicerce S/A");
    // Line from the code 2 message sent before each row, so every expected list starts with it.
    const QStringList antes{QStringLiteral("Iniciando Transmissão do Arquivo")};
    QTest::newRow("0 empresa") << 0 << kTituloInicial << false << texto << "Nome; Email" << antes << false;
    QTest::newRow("1 pessoa") << 1 << kTituloInicial << false << "Empresa" << texto << antes << false;
    QTest::newRow("2 linha no fim") << 2 << kTituloInicial << false << "Empresa" << "Nome; Email" << antes + QStringList{texto}
                                    << false;
    QTest::newRow("3 caixa") << 3 << kTituloInicial << false << "Empresa" << "Nome; Email" << antes << true;
    QTest::newRow("4 titulo") << 4 << texto << false << "Empresa" << "Nome; Email" << antes << false;
    QTest::newRow("5 titulo vermelho") << 5 << texto << true << "Empresa" << "Nome; Email" << antes << false;
    // Codes just outside 0 to 5, plus the largest qint16 value.
    for (int outro : {-1, 6, 32767})
        QTest::addRow("%d nada", outro) << outro << kTituloInicial << false << "Empresa" << "Nome; Email" << antes
                                        << false;
}

void TstFrmTransferencia::mensagens()
{
    QFETCH(int, codigo);
    QFETCH(QString, titulo);
    QFETCH(bool, emVermelho);
    QFETCH(QString, empresa);
    QFETCH(QString, usuario);
    QFETCH(QStringList, lista);
    QFETCH(bool, caixa);

    Bancada &b = *m_b;
    if (caixa)
        b.home.ui.responde(plataforma::Resposta::Ok);
    const auto janela = b.abre();
    // Lets the first paint happen before the counter is installed, so only paints caused by the
    // message are counted.
    QCoreApplication::processEvents();   // the first paint
    // An FTP session bound to this window; its messages go to the window under test.
    classFtp vFtp(b.servicos.ftp, b.servicos.ui, janela.get());
    vFtp.Mensagem(2, QStringLiteral("Iniciando Transmissão do Arquivo"));
    Pinturas pinturas;
    janela->installEventFilter(&pinturas);

    // Mensagem takes a 16-bit code, so the int row value is narrowed; 32767 still fits.
    vFtp.Mensagem(static_cast<qint16>(codigo), QStringLiteral("Construtora Alicerce S/A"));

    auto *iblTitulo = controle<QLabel>(*janela, "iblTituloArquivo");
    QCOMPARE(iblTitulo->text(), titulo);
    QCOMPARE(vermelho(iblTitulo), emVermelho);
    // After each change the title label resizes itself to its new text.
    QCOMPARE(iblTitulo->size(), iblTitulo->sizeHint());
    QCOMPARE(controle<QLabel>(*janela, "iblEmpresa")->text(), empresa);
    QCOMPARE(controle<QLabel>(*janela, "iblUsuario")->text(), usuario);
    QCOMPARE(itens(controle<QListWidget>(*janela, "lstEmails")), lista);
    QCOMPARE(b.home.ui.caixas.size(), caixa ? 1 : 0);
    if (caixa) {
        const plataforma::Caixa &c = b.home.ui.caixas.first().caixa;
        QCOMPARE(c.texto, QStringLiteral("Construtora Alicerce S/A"));
        QCOMPARE(c.titulo, kSistema);
        QCOMPARE(c.icone, plataforma::Icone::Informacao);
    }
    // painted before the pipeline goes on, without waiting for the event loop
    if (codigo >= 0 && codigo <= 5)
        QVERIFY(pinturas.vezes > 0);
}

void TstFrmTransferencia::publicacaoComAvisos()
{
    Bancada &b = *m_b;
    // Two record ids separated by "*". Each notice list gives the system name, the client, then
    // one "name;email" line per recipient, shown as "  name <email> - Enviado".
    b.respostaRegistro = linhas({kSistema, QStringLiteral("101*102")});
    b.listas[QStringLiteral("101")] = linhas({kSistema, QStringLiteral("Construtora Alicerce S/A"),
                                              QStringLiteral("Paulo Mendes;paulo@alicerce.com.br"),
                                              QStringLiteral("Sônia Prado;sonia@alicerce.com.br")});
    b.listas[QStringLiteral("102")] = linhas({kSistema, QStringLiteral("Clínica Sorriso"),
                                              QStringLiteral("Helena Castro;helena@sorriso.com.br")});
    const auto janela = b.abre();
    janela->Timer_Timer();

    QVERIFY2(b.ambiente.Enviado(), qPrintable(b.ambiente.Erro()));
    QCOMPARE(itens(controle<QListWidget>(*janela, "lstEmails")),
             (QStringList{"Iniciando Transmissão do Arquivo", "Arquivo Transmitido", "Iniciando processo de Avisos",
                          "Cliente: Construtora Alicerce S/A", "  Paulo Mendes <paulo@alicerce.com.br> - Enviado",
                          "  Sônia Prado <sonia@alicerce.com.br> - Enviado", "Cliente: Clínica Sorriso",
                          "  Helena Castro <helena@sorriso.com.br> - Enviado"}));
    // The labels keep the last client and recipient handled.
    QCOMPARE(controle<QLabel>(*janela, "iblEmpresa")->text(), QStringLiteral("Clínica Sorriso"));
    QCOMPARE(controle<QLabel>(*janela, "iblUsuario")->text(), QStringLiteral("Helena Castro <helena@sorriso.com.br>"));
    auto *titulo = controle<QLabel>(*janela, "iblTituloArquivo");
    QCOMPARE(titulo->text(), QStringLiteral("Arquivo Transmitido"));
    QVERIFY(!vermelho(titulo));
    QVERIFY(b.home.ui.caixas.isEmpty());

    controle<QPushButton>(*janela, "cmdOk")->click();
    QVERIFY(!janela->isVisible());
    // Ok hides the window and accepts it as a dialog.
    QCOMPARE(janela->result(), int(QDialog::Accepted));
}

void TstFrmTransferencia::falhas_data()
{
    QTest::addColumn<QString>("passoFtp");     // the FTP step that fails; empty: none
    QTest::addColumn<int>("escritaFalha");      // the n-th write fails; 0: none
    QTest::addColumn<QString>("resposta");     // the registration reply
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QStringList>("detalhes");   // the notice list

    // the existing text first, then the cause; the details list has the whole error
    const QString ftp = QStringLiteral("Erro\r\nNão foi possível transmitir o arquivo!\r\n");
    const QString aceito = linhas({kSistema, QStringLiteral("101")});
    const QString inicio = QStringLiteral("Iniciando Transmissão do Arquivo");
    // The "conecta" step fails with code 12014. The box quotes the server reply, and the list
    // shows the call name, code and message.
    QTest::newRow("login ftp recusado")
        << QStringLiteral("conecta") << 0 << aceito << ftp + QStringLiteral("O servidor FTP respondeu: 530 Login incorrect.")
        << QStringList{inicio, QStringLiteral("InternetConnectCódigo do Erro: 12014 Mensagem: 530 Login incorrect.")};
    // Only the second write fails, after the first piece has gone out.
    QTest::newRow("escrita no meio")
        << QString() << 2 << aceito << ftp + QStringLiteral("Motivo: Falha ao enviar dados ao servidor.")
        << QStringList{inicio, QStringLiteral("InternetWriteFile!Código do Erro: 55 Mensagem: Falha ao enviar dados ao servidor")};
    // The portal refuses the record with code line "2". The list already shows the upload as done,
    // and the box carries the portal's text.
    QTest::newRow("registro recusado") << QString() << 0 << linhas({QStringLiteral("2"), QStringLiteral("Sessão expirada")})
                                       << QStringLiteral("Erro\r\nProblemas na criação do Registro de Transferência!\r\n"
                                                         "Sessão expirada")
                                       << QStringList{inicio, QStringLiteral("Arquivo Transmitido")};
}

void TstFrmTransferencia::falhas()
{
    QFETCH(QString, passoFtp);
    QFETCH(int, escritaFalha);
    QFETCH(QString, resposta);
    QFETCH(QString, erro);
    QFETCH(QStringList, detalhes);

    Bancada &b = *m_b;
    // Only the named step fails; every injected failure uses code 12014 and the 530 reply.
    if (!passoFtp.isEmpty())
        b.ftp.falhas.insert(passoFtp, plataforma::FalhaFtp{12014, QStringLiteral("530 Login incorrect.")});
    // 0 leaves every write working.
    b.ftp.falhaNaEscrita = escritaFalha;
    b.respostaRegistro = resposta;
    // Each failure row expects exactly one box, answered with Ok.
    b.home.ui.responde(plataforma::Resposta::Ok);
    const auto janela = b.abre();
    janela->Timer_Timer();

    QVERIFY(!b.ambiente.Enviado());
    auto *titulo = controle<QLabel>(*janela, "iblTituloArquivo");
    QCOMPARE(titulo->text(), kVermelha);
    QVERIFY(vermelho(titulo));
    QCOMPARE(b.home.ui.caixas.size(), 1);
    const plataforma::Caixa &c = b.home.ui.caixas.first().caixa;
    QCOMPARE(c.texto, erro);
    QCOMPARE(c.titulo, kSistema);
    QCOMPARE(c.icone, plataforma::Icone::Informacao);
    QCOMPARE(itens(controle<QListWidget>(*janela, "lstEmails")), detalhes);
    // then "Ok", and the window waits for it
    QVERIFY(controle(*janela, "cmdOk")->isVisible());
    QVERIFY(janela->isVisible());
}

void TstFrmTransferencia::registroNaoValidado()
{
    Bancada &b = *m_b;
    // An empty description makes validation fail.
    b.ambiente.Enviar.setDescricao(QString());   // a description is required
    b.ambiente.Enviar.Validar(QStringLiteral("Balancete Março.pdf"));
    QVERIFY(!b.ambiente.Enviar.Validado());
    const auto janela = b.abre();
    janela->Timer_Timer();
    // With an unvalidated record the handler does nothing: no registration lines, no request, no
    // box, cmdOk hidden and the timer off.
    QVERIFY(b.registro.linhas.isEmpty());
    QVERIFY(b.home.http.urls.isEmpty());
    QVERIFY(b.home.ui.caixas.isEmpty());
    QVERIFY(!controle(*janela, "cmdOk")->isVisible());
    QVERIFY(!controle<QTimer>(*janela, "Timer")->isActive());
}

// While the upload runs nothing closes the window. Once it is over, only close() from the program
// does; Esc and the frame's close are refused.
void TstFrmTransferencia::fechamento_data()
{
    QTest::addColumn<QString>("modo");   // "esc", "moldura" (the window system), "programa" (close())
    QTest::addColumn<bool>("durante");   // while the upload runs, else once it is over
    QTest::addColumn<bool>("fecha");

    for (const char *modo : {"esc", "moldura", "programa"})
        QTest::addRow("%s durante o envio", modo) << QString::fromLatin1(modo) << true << false;
    QTest::newRow("esc depois") << QStringLiteral("esc") << false << false;
    QTest::newRow("moldura depois") << QStringLiteral("moldura") << false << false;
    QTest::newRow("programa depois") << QStringLiteral("programa") << false << true;
}

void TstFrmTransferencia::fechamento()
{
    QFETCH(QString, modo);
    QFETCH(bool, durante);
    QFETCH(bool, fecha);

    Bancada &b = *m_b;
    const auto janela = b.abre();
    const auto tenta = [&] {
        if (modo == QLatin1String("esc")) {
            QTest::keyClick(janela.get(), Qt::Key_Escape);
        } else if (modo == QLatin1String("moldura")) {
            // what the window system's close reaches the widget as
            QCloseEvent e;
            // The close event goes to the QWindow, not the widget, the way a close from the window
            // system arrives.
            QCoreApplication::sendEvent(janela->windowHandle(), &e);
        } else {
            janela->close();
        }
    };
    // These defaults make the checks during the upload fail if the hook never runs, since
    // okDurante starts true and detalhesDurante false.
    bool abertaDurante = true;
    bool okDurante = true;
    bool detalhesDurante = false;
    // The scripted session calls this before each write with its number. It acts only on the first
    // write, and only in rows that test closing during the upload.
    b.ftp.aoEscrever = [&](int n) {
        if (n != 1 || !durante)
            return;
        tenta();
        abertaDurante = janela->isVisible();
        okDurante = controle(*janela, "cmdOk")->isVisible();
        // folding and unfolding is all the user can do meanwhile
        controle<QPushButton>(*janela, "cmdDetalhes")->click();
        detalhesDurante = janela->blnShowDetail;
    };
    janela->Timer_Timer();
    QVERIFY2(b.ambiente.Enviado(), qPrintable(b.ambiente.Erro()));

    // Rows that test closing during the upload stop here; the window must still be open after the
    // upload finishes.
    if (durante) {
        QVERIFY(abertaDurante);
        QVERIFY(!okDurante);
        QVERIFY(detalhesDurante);
        QVERIFY(janela->isVisible());
        return;
    }
    // Tries to close once the publication is over.
    tenta();
    QCOMPARE(!janela->isVisible(), fecha);
    // A close by the program stores the choice; the window never left its folded state, so "0" is
    // stored.
    if (fecha)
        QCOMPARE(b.transDetail(), QStringLiteral("0"));
}

QTEST_MAIN(TstFrmTransferencia)
#include "tst_frmtransferencia.moc"
