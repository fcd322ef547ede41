// The main window's portal commands against scripted portal replies: the storage text and its
// rounding, the tips, "Enviar" up to the storage check (and with the portal stopped), and "Consultar".
#include "tst_frmmain_bancada.h"
#include "platform/Ansi.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <utility>

using plataforma::Botoes;
using plataforma::Icone;
using plataforma::Resposta;

namespace {

using Rotas = QList<std::pair<QByteArray, QByteArray>>;   // part of the address -> reply

const QByteArray kSincronizaVazio = "Vorlin Printer|*+4|*+5|*+6";
const QString kExcedido = QStringLiteral(
    "O espaço para envio de arquivos foi excedido!\r\nOpções possíveis:\r\n\tContrate mais espaço;\r\n"
    "\tFazer Backup e Limpar arquivos do site;\r\n\tSimplesmente apagar os arquivos do site.");

// Replaces the fake client's whole routing table on each call, so a later call drops every earlier
// route. The list is captured by value, and the first pair whose part occurs anywhere in the
// requested URL wins; a URL that matches no part gets an empty QByteArray.
void rotas(FrmMainBancada &b, const Rotas &r)
{
    b.home.http.resposta = [r](const QByteArray &url) {
        for (const auto &[parte, resposta] : r) {
            if (url.contains(parte))
                return resposta;
        }
        return QByteArray();
    };
}

// Builds a storage reply from byte counts, e.g. espaco(2048, 1024) gives "…;2048;1024". Both
// counts are qint64 so that the values above 32 bits in the data rows stay exact.
QByteArray espaco(qint64 total, qint64 usado)
{
    return "Vorlin Printer;" + QByteArray::number(total) + ';' + QByteArray::number(usado);
}

// Substring match against every URL the fake client recorded, so a path without its query matches
// whatever query was sent.
bool pediu(const FrmMainBancada &b, const char *parte)
{
    for (const QByteArray &u : b.home.http.urls) {
        if (u.contains(parte))
            return true;
    }
    return false;
}

// Arguments are the already formatted figures, with a comma as the decimal separator. Every line
// starts with \r\n and every "Kbytes" keeps its trailing space, because the comparisons are exact.
QString esperadoEspaco(const QString &total, const QString &usado, const QString &disponivel, const QString &arquivo)
{
    return QStringLiteral("\r\nTotal: %1 Kbytes \r\nUtilizado: %2 Kbytes \r\nDisponível: %3 Kbytes \r\n"
                          "Arquivo Atual: %4 Kbytes ")
        .arg(total, usado, disponivel, arquivo);
}

QString textoDica(const FrmMainBancada &b)
{
    return b.controle<QLabel>(QStringLiteral("iblDicaTexto"))->text();
}

// A trigger starting with "key" names toolbar actions through their data string, and every action
// whose data matches is triggered. Any other trigger is the object name of a tool button to click.
void aciona(FrmMainBancada &b, const QString &gatilho)
{
    if (gatilho.startsWith(QLatin1String("key"))) {
        for (QAction *a : b.controle<QToolBar>(QStringLiteral("tbBotoes"))->actions()) {
            if (a->data().toString() == gatilho)
                a->trigger();
        }
        return;
    }
    b.controle<QToolButton>(gatilho)->click();
}

} // namespace

class TstFrmMainPainel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textoEspaco_data();
    void textoEspaco();
    void espacoSemDocumento();
    void enviar_data();
    void enviar();
    void enviarSemPortal_data();
    void enviarSemPortal();
    void sincronizaSoNoEnviar_data();
    void sincronizaSoNoEnviar();
    void dica_data();
    void dica();
    void painelSoAtivo_data();
    void painelSoAtivo();
    void consultar_data();
    void consultar();
};

void TstFrmMainPainel::textoEspaco_data()
{
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<qint64>("tamanho");   // of the document
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<bool>("disponivel");
    // 1048576 / 1024 = 1024 KiB total and 524288 / 1024 = 512 used, leaving 512. The 2048-byte
    // document shows as 2, and it fits.
    QTest::newRow("1 MiB, metade usada") << espaco(1048576, 524288) << qint64(2048)
                                         << esperadoEspaco("1024", "512", "512", "2") << true;
    // 768 bytes do not fit in the 256 left
    QTest::newRow("empates vao ao par") << espaco(256, 0) << qint64(768)
                                        << esperadoEspaco("0,2", "0", "0,2", "0,8") << false;
    // Whole values lose their decimal: 12288 bytes shows as "12", not "12,0". The 1127-byte
    // document is 1.1005 KiB, shown to one place as "1,1".
    QTest::newRow("uma casa, sem zero") << espaco(12288, 1536) << qint64(1127)
                                        << esperadoEspaco("12", "1,5", "10,5", "1,1") << true;
    // With nothing left, even an empty document is reported as not available.
    QTest::newRow("cheio") << espaco(2048, 2048) << qint64(0) << esperadoEspaco("2", "2", "0", "0") << false;
    // Available is total minus used and may go negative: 1024 - 2048 bytes shows as "-1". The
    // 100-byte document (0.098 KiB) rounds to "0,1".
    QTest::newRow("usado passa do total") << espaco(1024, 2048) << qint64(100)
                                          << esperadoEspaco("1", "2", "-1", "0,1") << false;
    // 5497558138880 / 1024 = 5368709120 and 2147483648 / 1024 = 2097152, so 5366611968 are left.
    // The document of 3221225984 bytes is 3145728.5 KiB, and the half is kept.
    QTest::newRow("acima de 32 bits") << espaco(5497558138880, 2147483648) << qint64(3221225984)
                                      << esperadoEspaco("5368709120", "2097152", "5366611968", "3145728,5") << true;
    // A reply lacking the marker before the figures counts as zero total and zero used. The
    // 1024-byte document still shows as "1", and nothing is available.
    QTest::newRow("resposta sem marcador") << QByteArray("1\r\nSessão expirada") << qint64(1024)
                                           << esperadoEspaco("0", "0", "0", "1") << false;
}

void TstFrmMainPainel::textoEspaco()
{
    QFETCH(QByteArray, resposta);
    QFETCH(qint64, tamanho);
    QFETCH(QString, esperado);
    QFETCH(bool, disponivel);
    FrmMainBancada b;
    b.carrega();
    frmMain &w = *b.janela;
    {
        // The file is opened only to resize it; the scope closes it before the window reads its
        // size.
        QFile documento(b.documento);   // sparse: the size is what counts
        QVERIFY(documento.resize(tamanho));
    }
    b.amb().InternetOk = true;
    rotas(b, {{"printer/espaco_b.asp", resposta}});

    // A click on the storage picture sends the request and makes entry 10 of the hint table
    // current, with its text also shown in the label.
    FrmMainBancada::clica(b.controle(QStringLiteral("picEspaco")));
    QVERIFY(pediu(b, "printer/espaco_b.asp?s=77&l=5"));
    QCOMPARE(w.AjudaAtual, 10);
    QCOMPARE(b.controle<QLabel>(QStringLiteral("iblDicaTitulo"))->text(), QStringLiteral("Espaços no Vorlin"));
    QCOMPARE(textoDica(b), esperado);
    QCOMPARE(w.Ajuda[10].texto, esperado);

    // Starts the out-parameter at the opposite of the expected value, so the comparison proves
    // fuTextoEspaco assigns it.
    bool flag = !disponivel;
    QCOMPARE(w.fuTextoEspaco(flag), esperado);
    QCOMPARE(flag, disponivel);
    QVERIFY(b.home.ui.caixas.isEmpty());
}

void TstFrmMainPainel::espacoSemDocumento()
{
    // The document is gone: the failure is reported and the storage text comes out empty.
    FrmMainBancada b;
    b.carrega();
    b.amb().InternetOk = true;
    rotas(b, {{"printer/espaco_b.asp", espaco(2048, 0)}});
    // Removes the document after carrega, so the window loads normally and only the storage text
    // meets the missing file.
    QVERIFY(QFile::remove(b.documento));
    // Queued answer for the box that reports the failure.
    b.home.ui.responde(Resposta::Ok);

    FrmMainBancada::clica(b.controle(QStringLiteral("picEspaco")));
    // The failure is recorded under fuTextoEspaco, and both the hint table and the label end up
    // empty while the title is still set.
    QVERIFY(b.relatado(QStringLiteral("fuTextoEspaco")));
    QCOMPARE(b.janela->Ajuda[10].texto, QString());
    QCOMPARE(textoDica(b), QString());
    QCOMPARE(b.controle<QLabel>(QStringLiteral("iblDicaTitulo"))->text(), QStringLiteral("Espaços no Vorlin"));
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmMainPainel::enviar_data()
{
    QTest::addColumn<QByteArray>("sincroniza");
    QTest::addColumn<bool>("internet");
    QTest::addColumn<QByteArray>("espaco");
    QTest::addColumn<bool>("modoDebug");
    // "{erro}" stands for a text read back from the environment's Erro after the click, since that
    // text is not known beforehand.
    QTest::addColumn<QString>("aviso");    // the one box shown, if any ({erro}: the environment's Erro)
    QTest::addColumn<bool>("verificou");   // the storage check ran
    QTest::addColumn<bool>("publica");     // the publication dialog was reached
    QTest::addColumn<qint64>("tamanho");   // the document's size; -1: as created (25 bytes)
    // The document as created has 25 bytes, well within the 1024 left.
    QTest::newRow("com espaco") << kSincronizaVazio << true << espaco(2048, 1024) << false << QString() << true << true
                                << qint64(-1);
    // the document must fit in what is left, not merely find some space
    QTest::newRow("documento do tamanho do espaco") << kSincronizaVazio << true << espaco(2048, 1024) << false
                                                    << QString() << true << true << qint64(1024);
    // One byte past the 1024 left already refuses the send and shows kExcedido.
    QTest::newRow("documento um byte alem") << kSincronizaVazio << true << espaco(2048, 1024) << false << kExcedido
                                            << true << false << qint64(1025);
    // 50 << 20 is 52428800 bytes, which still fits in an int. The 3 GiB document, 3221225472
    // bytes, needs the qint64 shift.
    QTest::newRow("3 GiB contra 50 MiB") << kSincronizaVazio << true << espaco(50 << 20, 0) << false << kExcedido
                                         << true << false << (qint64(3) << 30);
    QTest::newRow("sem espaco") << kSincronizaVazio << true << espaco(2048, 2048) << false << kExcedido << true << false
                                << qint64(-1);
    // In debug mode the warning still appears, but the publication dialog opens anyway.
    QTest::newRow("sem espaco, depuracao") << kSincronizaVazio << true << espaco(2048, 2048) << true << kExcedido
                                           << true << true << qint64(-1);
    // Without internet the storage request is never sent (see the check on pediu below), yet the
    // same warning is shown and nothing is published.
    QTest::newRow("sem internet") << kSincronizaVazio << false << espaco(2048, 0) << false << kExcedido << true
                                  << false << qint64(-1);
    // An empty or refused synchronisation reply stops "Enviar" before the storage check; the box
    // carries the environment's error text.
    QTest::newRow("sincronizacao sem resposta") << QByteArray() << true << espaco(2048, 0) << false
                                                << QStringLiteral("{erro}") << false << false << qint64(-1);
    QTest::newRow("sincronizacao recusada") << QByteArray("0\r\nSessão inválida!") << true << espaco(2048, 0)
                                            << false << QStringLiteral("{erro}") << false << false << qint64(-1);
}

void TstFrmMainPainel::enviar()
{
    QFETCH(QByteArray, sincroniza);
    QFETCH(bool, internet);
    QFETCH(QByteArray, espaco);
    QFETCH(bool, modoDebug);
    QFETCH(QString, aviso);
    QFETCH(bool, verificou);
    QFETCH(bool, publica);
    QFETCH(qint64, tamanho);
    FrmMainBancada b;
    b.carrega();
    frmMain &w = *b.janela;
    // -1 leaves the document at the size it was created with; any other value resizes it sparsely.
    if (tamanho >= 0) {
        // sparse: gigabytes cost nothing on disk
        QFile documento(b.amb().arquivo());
        QVERIFY(documento.resize(tamanho));
    }
    b.amb().InternetOk = internet;
    w.ModoDebug = modoDebug;
    rotas(b, {{"printer/sincroniza.asp?s=77&l=5&c=1", sincroniza}, {"printer/espaco_b.asp", espaco}});
    // Queues an answer only when a box is expected. respostasPendentes then shows the box consumed
    // it, and caixas shows no box appeared otherwise.
    if (!aviso.isEmpty())
        b.home.ui.responde(Resposta::Ok);
    // Makes entry 6 current so the failure rows can show that the hint area was left alone.
    w.MostraAjuda(6);

    b.controle<QToolButton>(QStringLiteral("cmdEnviar"))->click();
    QVERIFY(pediu(b, "printer/sincroniza.asp"));
    // The storage URL is requested only when the check ran with internet on.
    QCOMPARE(pediu(b, "printer/espaco_b.asp"), verificou && internet);
    QCOMPARE(b.publicacoesAbertas, publica ? 1 : 0);
    QVERIFY(b.home.ui.inesperadas.isEmpty());
    QVERIFY(!b.home.ui.respostasPendentes());
    if (aviso.isEmpty()) {
        QVERIFY(b.home.ui.caixas.isEmpty());
    } else {
        const plataforma::Caixa &caixa = b.home.ui.caixas.last().caixa;
        if (aviso == QLatin1String("{erro}")) {
            QVERIFY(caixa.texto.endsWith(QStringLiteral("\r\nErro durante sincronização!")));
            // The box text must be exactly Erro, which must end with the synchronisation suffix.
            QCOMPARE(caixa.texto, b.amb().Erro());
        } else {
            QCOMPARE(caixa.texto, aviso);
        }
        QCOMPARE(caixa.icone, Icone::Informacao);
        QCOMPARE(caixa.botoes, Botoes::Ok);
        QCOMPARE(caixa.titulo, QStringLiteral("Vorlin Printer"));
    }
    if (!verificou) {
        // a failed synchronisation does nothing else
        QVERIFY(b.home.ui.esperas.isEmpty());
        QCOMPARE(w.AjudaAtual, 6);
        return;
    }
    // the hint area waited, then kept the storage figures
    QCOMPARE(b.home.ui.esperas, (QList<int>{700, 800}));
    QCOMPARE(w.AjudaAtual, 10);
    QCOMPARE(b.controle<QLabel>(QStringLiteral("iblDicaTitulo"))->text(), QStringLiteral("Espaços no Vorlin"));
    QVERIFY(textoDica(b).startsWith(QStringLiteral("\r\nTotal: ")));
    QCOMPARE(textoDica(b), w.Ajuda[10].texto);
}

void TstFrmMainPainel::enviarSemPortal_data()
{
    QTest::addColumn<bool>("inalcancavel");
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QString>("causa");
    QTest::newRow("portal fora do ar") << true << QByteArray()
                                       << QStringLiteral("Não foi possível conectar ao portal (127.0.0.1:8765).");
    // a whole reply of bytes the portal never writes: whatever answered, it was not the portal
    QTest::newRow("lixo no lugar do portal") << false << QByteArray("#\x00\x81\xff<!#>", 8)
                                             << QStringLiteral("O portal enviou uma resposta inválida.");
}

// A portal that cannot be reached, or something else answering in its place, is a warning that
// names the cause, never the directory's own note left from an earlier reply.
void TstFrmMainPainel::enviarSemPortal()
{
    QFETCH(bool, inalcancavel);
    QFETCH(QByteArray, resposta);
    QFETCH(QString, causa);
    FrmMainBancada b;
    b.carrega();
    b.amb().InternetOk = true;
    // a first "Enviar" leaves the directory's own note ("no users") behind in Erro
    rotas(b, {{"printer/sincroniza.asp", kSincronizaVazio}, {"printer/espaco_b.asp", espaco(4096, 0)}});
    // The first send goes through: it publishes once and leaves Erro non-empty, which the second
    // send must not echo.
    b.controle<QToolButton>(QStringLiteral("cmdEnviar"))->click();
    QCOMPARE(b.publicacoesAbertas, 1);
    QVERIFY(!b.amb().Erro().isEmpty());

    // then the portal stops, or something else answers for it
    if (inalcancavel) {
        // The fake client now fails as unreachable, and the host set here is the one named in the
        // expected cause.
        b.home.http.falha.tipo = plataforma::FalhaHttp::Tipo::Inalcancavel;
        b.home.http.falha.host = QStringLiteral("127.0.0.1:8765");
    }
    // The new table lacks the storage route, so any storage request would get an empty reply.
    rotas(b, {{"printer/sincroniza.asp", resposta}});
    b.home.ui.responde(Resposta::Ok);
    b.controle<QToolButton>(QStringLiteral("cmdEnviar"))->click();

    // Still 1: the second send published nothing, and caixas holds only its one warning.
    QCOMPARE(b.publicacoesAbertas, 1);
    QCOMPARE(b.home.ui.caixas.size(), 1);
    const plataforma::Caixa &caixa = b.home.ui.caixas.last().caixa;
    QCOMPARE(caixa.texto, causa + QStringLiteral("\r\nErro durante sincronização!"));
    // Exclamation, unlike the information icon of the synchronisation errors in enviar.
    QCOMPARE(caixa.icone, Icone::Exclamacao);
    QCOMPARE(caixa.titulo, QStringLiteral("Vorlin Printer"));
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmMainPainel::sincronizaSoNoEnviar_data()
{
    QTest::addColumn<QString>("gatilho");
    QTest::addColumn<bool>("sincroniza");
    // Only the plain "Enviar" button synchronises. All four triggers still check storage and open
    // the publication dialog once.
    QTest::newRow("Enviar") << QStringLiteral("cmdEnviar") << true;
    QTest::newRow("Salva Envia") << QStringLiteral("cmdSalvaEnvia") << false;
    QTest::newRow("keyEnviar") << QStringLiteral("keyEnviar") << false;
    QTest::newRow("keySalvaEnvia") << QStringLiteral("keySalvaEnvia") << false;
}

void TstFrmMainPainel::sincronizaSoNoEnviar()
{
    QFETCH(QString, gatilho);
    QFETCH(bool, sincroniza);
    FrmMainBancada b;
    b.carrega();
    b.amb().InternetOk = true;
    rotas(b, {{"printer/sincroniza.asp", kSincronizaVazio}, {"printer/espaco_b.asp", espaco(4096, 0)}});
    const bool salva = gatilho.contains(QLatin1String("Salva"));
    // The save-as dialog is answered with a path under the bench's root; only the "Salva" triggers
    // ask for it, and only they leave Salvo set.
    if (salva)
        b.home.ui.salvarComo(b.home.raiz() + QStringLiteral("/copia.pdf"));
    // Warnings shown along the way are accepted without a queued answer for each.
    b.home.ui.aceitaAvisos(true);

    aciona(b, gatilho);
    QCOMPARE(pediu(b, "printer/sincroniza.asp"), sincroniza);
    QVERIFY(pediu(b, "printer/espaco_b.asp"));
    QCOMPARE(b.amb().Salvo(), salva);
    QCOMPARE(b.publicacoesAbertas, 1);
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmMainPainel::dica_data()
{
    QTest::addColumn<bool>("clique");   // else the mouse passes over it
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("texto");
    // The portal reply carries the title and the text, and the text is shown with a leading \r\n.
    // A click and a mouse pass give the same result.
    QTest::newRow("clique") << true << QByteArray("3-*=Backup-*=Faça backup.") << QStringLiteral("Backup")
                            << QStringLiteral("\r\nFaça backup.");
    QTest::newRow("passagem") << false << QByteArray("3-*=Backup-*=Faça backup.") << QStringLiteral("Backup")
                              << QStringLiteral("\r\nFaça backup.");
    // An empty reply falls back to a fixed maintenance title and text.
    QTest::newRow("portal sem dica") << true << QByteArray() << QStringLiteral("Dica em manutenção")
                                     << QStringLiteral("Neste momento não é possível recuperar uma dica.");
}

void TstFrmMainPainel::dica()
{
    QFETCH(bool, clique);
    QFETCH(QByteArray, resposta);
    QFETCH(QString, titulo);
    QFETCH(QString, texto);
    FrmMainBancada b;
    b.carrega();
    frmMain &w = *b.janela;
    b.amb().InternetOk = true;
    // The UTF-8 literal is re-encoded with paraAnsi before it is served, so the accented text
    // reaches the window as the portal would send it.
    rotas(b, {{"printer/dicas_b.asp", plataforma::paraAnsi(QString::fromUtf8(resposta))}});
    QWidget *pic = b.controle(QStringLiteral("picDica"));

    if (clique)
        FrmMainBancada::clica(pic);
    else
        FrmMainBancada::passaMouse(pic);
    // The ordem parameter is present, whatever its value.
    QVERIFY(pediu(b, "printer/dicas_b.asp?s=77&l=5&ordem="));
    QCOMPARE(w.AjudaAtual, 9);
    QCOMPARE(w.Ajuda[9].titulo, titulo);
    QCOMPARE(w.Ajuda[9].texto, texto);
    QCOMPARE(b.controle<QLabel>(QStringLiteral("iblDicaTitulo"))->text(), titulo);
    QCOMPARE(textoDica(b), texto);
    QVERIFY(b.home.ui.caixas.isEmpty());
}

void TstFrmMainPainel::painelSoAtivo_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<bool>("clique");
    QTest::newRow("clique no espaco") << QStringLiteral("picEspaco") << true;
    QTest::newRow("clique na dica") << QStringLiteral("picDica") << true;
    QTest::newRow("passagem na dica") << QStringLiteral("picDica") << false;
}

void TstFrmMainPainel::painelSoAtivo()
{
    // After "Cancelar" the side panel asks the portal nothing.
    QFETCH(QString, controle);
    QFETCH(bool, clique);
    FrmMainBancada b;
    b.carrega();
    frmMain &w = *b.janela;
    b.amb().InternetOk = true;
    // After cmdCancela, clicks and mouse passes on the panel send nothing, and the hint area keeps
    // entry 6.
    b.controle<QToolButton>(QStringLiteral("cmdCancela"))->click();
    w.MostraAjuda(6);
    // Clears the requests made while loading, so only those made after the cancel count.
    b.home.http.urls.clear();

    if (clique)
        FrmMainBancada::clica(b.controle(controle));
    else
        FrmMainBancada::passaMouse(b.controle(controle));
    QVERIFY(b.home.http.urls.isEmpty());
    QCOMPARE(w.AjudaAtual, 6);
    QCOMPARE(textoDica(b), w.Ajuda[6].texto);
}

void TstFrmMainPainel::consultar_data()
{
    QTest::addColumn<QString>("urlBase");
    QTest::addColumn<int>("escritorio");
    QTest::addColumn<int>("admin");
    QTest::addColumn<bool>("abre");   // the browser starts
    QTest::addColumn<QString>("endereco");
    // With no URLBase stored the default portal base is used. The office id becomes asp_contador
    // and the admin flag becomes asp_id_admin.
    QTest::newRow("padrao") << QString() << 12 << 0 << true
                            << QStringLiteral("http://127.0.0.1:8765/printer/relatorio.asp?asp_contador=12&asp_id_admin=0");
    // The stored base already ends with "/", and the page path is appended to it directly.
    QTest::newRow("outro portal, administrador")
        << QStringLiteral("https://portal.exemplo.com.br/vorlin/") << 7 << 1 << true
        << QStringLiteral("https://portal.exemplo.com.br/vorlin/printer/relatorio.asp?asp_contador=7&asp_id_admin=1");
    QTest::newRow("navegador nao abre") << QString() << 12 << 0 << false
                                        << QStringLiteral("http://127.0.0.1:8765/printer/relatorio.asp?asp_contador=12&asp_id_admin=0");
}

void TstFrmMainPainel::consultar()
{
    QFETCH(QString, urlBase);
    QFETCH(int, escritorio);
    QFETCH(int, admin);
    QFETCH(bool, abre);
    QFETCH(QString, endereco);
    FrmMainBancada b;
    // Written before carrega so the window reads it while loading.
    if (!urlBase.isEmpty())
        b.home.config->grava(QStringLiteral("Config"), QStringLiteral("URLBase"), urlBase);
    b.carrega();
    b.amb().lngID_Contador = escritorio;
    b.amb().lngAdmin = admin;
    // With abrirFunciona false the attempt to open the address fails. The queued Ok answers the
    // notice that follows.
    b.home.ui.abrirFunciona = abre;
    if (!abre)
        b.home.ui.responde(Resposta::Ok);
    QSignalSpy fim(b.janela.get(), &frmMain::encerrado);

    b.controle<QToolButton>(QStringLiteral("cmdConsulta"))->click();
    // The address is handed to the opener exactly once, even when opening fails. No process is
    // started and no HTTP request is made.
    QCOMPARE(b.home.ui.enderecosAbertos, QStringList{endereco});
    QVERIFY(b.home.ui.processos.isEmpty());
    QVERIFY(b.home.http.urls.isEmpty());
    // A browser that fails to open is not reported as an error of cmdConsulta_Click.
    QVERIFY(!b.relatado(QStringLiteral("cmdConsulta_Click")));
    QVERIFY(b.home.ui.inesperadas.isEmpty());
    // no browser: the user is told, and gets the address to copy
    QCOMPARE(b.home.ui.caixas.size(), abre ? 0 : 1);
    if (!abre) {
        const plataforma::Caixa &caixa = b.home.ui.caixas.first().caixa;
        QCOMPARE(caixa.texto, QStringLiteral("Não foi encontrado um navegador de internet para abrir a página.\r\n"
                                             "Copie o endereço abaixo e abra-o no seu navegador:\r\n\r\n")
                                  + endereco);
        QCOMPARE(caixa.icone, Icone::Exclamacao);
        QCOMPARE(caixa.titulo, QStringLiteral("Vorlin Printer"));
        QVERIFY(caixa.selecionavel);
    }
    // a browser that does not start leaves the program as it was
    b.janela->Sair();
    QVERIFY(fim.isEmpty());
    QVERIFY(b.janela->isVisible());
    QVERIFY(b.janela->Ativo);
}

QTEST_MAIN(TstFrmMainPainel)
#include "tst_frmmain_painel.moc"
