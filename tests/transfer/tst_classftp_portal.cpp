// classFtp on the libcurl client against the local portal's real FTP account: the bytes arrive
// exactly and come back with Recebe, the login and the upload refused, the delete, a connection
// that dies mid-file; the window's turns during every step; and a server that is not there or
// never answers.
#include "FtpRoteirizado.h"
#include "PortalLocal.h"
#include "ScriptedUi.h"
#include "platform/CurlFtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kUsuario = QStringLiteral("demo");
const QString kSenha = QStringLiteral("ftp-demo-123");

// Builds a repeatable test file whose bytes also depend on the 256-byte block they sit in, so a
// block that is repeated or shifted breaks the comparison. For example, byte 1 is 31, and byte 256
// is (7936 + 1) & 0xFF = 1 rather than 0. A size of 0 gives an empty array.
QByteArray conteudo(qint64 tamanho)
{
    // The loop writes every byte, so zero-filling the buffer first would be wasted work.
    QByteArray bytes(tamanho, Qt::Uninitialized);
    for (qint64 i = 0; i < tamanho; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 256) & 0xFF);
    return bytes;
}

// Keeps only the "Geral " events in their original order. Lines such as "yield" and "Progress …"
// are dropped, so the comparisons below look only at the sequence of connection, transfer and
// closing steps.
QStringList geral(const Registro &registro)
{
    QStringList saida;
    for (const QString &l : registro.linhas)
        if (l.startsWith(QLatin1String("Geral ")))
            saida << l;
    return saida;
}

// The complete "Geral" sequence of a transfer that succeeds. Note the trailing blank in "Geral 2
// ". kFechamento holds its last three entries, and every failing operation that gets past the
// start also ends with them.
const QStringList kSucesso{QStringLiteral("Geral 1 Conectado"), QStringLiteral("Geral 1 Transmitindo"),
                           QStringLiteral("Geral 1 Arquivo Fechado"), QStringLiteral("Geral 1 Internet Fechada"),
                           QStringLiteral("Geral 2 ")};
const QStringList kFechamento{QStringLiteral("Geral 1 Arquivo Fechado"), QStringLiteral("Geral 1 Internet Fechada"),
                              QStringLiteral("Geral 2 ")};

// A loopback port of our own. Bound only, a connection there is refused at once; listening but
// never accepting, the connection is made and no server ever says a word.
class PortaLocal {
public:
    // The address is zeroed, so sin_port is 0 and the system picks a free port; getsockname then
    // reads back which one it chose. If any step fails, porta stays 0, and servidorForaDoAr checks
    // for that before using the port. A backlog of 4 lets the kernel complete a client's handshake
    // even though accept is never called.
    explicit PortaLocal(bool escuta)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname uses this length both as input and output, so it has to hold the buffer size
        // before the call.
        socklen_t tamanho = sizeof endereco;
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) == 0
            && (!escuta || ::listen(m_socket, 4) == 0)
            && ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&endereco), &tamanho) == 0)
            porta = ntohs(endereco.sin_port);
    }
    // Copying is deleted so that exactly one object owns the descriptor and closes it, here on
    // destruction.
    ~PortaLocal()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    PortaLocal(const PortaLocal &) = delete;
    PortaLocal &operator=(const PortaLocal &) = delete;

    QString servidor() const { return QStringLiteral("127.0.0.1:%1").arg(porta); }
    // A value of 0 means the socket could not be set up.
    quint16 porta = 0;

private:
    int m_socket = -1;
};

} // namespace

class TstClassFtpPortal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void envioChegaIntacto_data();
    void envioChegaIntacto();
    void loginRecusado_data();
    void loginRecusado();
    void envioRecusado_data();
    void envioRecusado();
    void deletaApagaSoUmaVez();
    void recebeArquivoAusenteMantemOLocal();
    void nomeNaoViraComando_data();
    void nomeNaoViraComando();
    void cadaPassoCedeAVez_data();
    void cadaPassoCedeAVez();
    void conexaoCaiNoMeioDoEnvio();
    void discoEncheNoMeioDoEnvio_data();
    void discoEncheNoMeioDoEnvio();
    void servidorForaDoAr_data();
    void servidorForaDoAr();
    void envioIgnoraProxyDoAmbiente();

private:
    // Both the upload and the later download or delete go to the portal's FTP port on loopback.
    QString servidor() const { return QStringLiteral("127.0.0.1:%1").arg(m_portal->portaFtp()); }
    // The place on disk where the portal keeps this account's files. The tests read it directly,
    // so they check what arrived rather than what the client reports.
    QString naConta(const QString &nome) const { return m_portal->raiz() + QStringLiteral("/ftp/0001/") + nome; }
    QString local(const QString &nome, const QByteArray &bytes) const;

    std::unique_ptr<PortalLocal> m_portal;
    // One folder serves the whole run. Rows that reuse a name overwrite the earlier file.
    QTemporaryDir m_pasta;
    ScriptedUi m_ui;
    Registro m_registro;
    // Members are built in the order they are declared. m_registro must therefore exist before
    // m_ouvinte takes a reference to it, and m_curl, m_ui and m_ouvinte must exist before m_ftp is
    // built on them.
    OuvinteRegistrado m_ouvinte{m_registro};
    plataforma::CurlFtp m_curl;
    classFtp m_ftp{m_curl, m_ui, &m_ouvinte};
};

// The portal is started once for every test. If it cannot start, its own failure text is reported
// and every test is skipped.
void TstClassFtpPortal::initTestCase()
{
    m_portal = std::make_unique<PortalLocal>();
    QVERIFY2(m_portal->ativo(), qPrintable(m_portal->falha()));
    QVERIFY(m_pasta.isValid());
}

// Runs before each row. It disarms leftover portal faults, empties the log and the progress list,
// turns off cedeSempre, and lines yieldsVistos up with the UI's current eventosProcessados count.
void TstClassFtpPortal::init()
{
    m_portal->desligaFalhas();
    m_registro.linhas.clear();
    m_ouvinte.progressos.clear();
    m_ui.cedeSempre = false;
    m_registro.ui = &m_ui;
    m_registro.yieldsVistos = m_ui.eventosProcessados;
}

// Writes the bytes to a file of that name in the temporary folder. On a failed open or a short
// write it returns an empty path, and the operation under test then receives that empty path.
QString TstClassFtpPortal::local(const QString &nome, const QByteArray &bytes) const
{
    const QString caminho = m_pasta.filePath(nome);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return caminho;
}

// The rows cover an empty file, a small one, a local name different from an accented title, and a
// file of just over a million bytes.
void TstClassFtpPortal::envioChegaIntacto_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<qint64>("tamanho");

    QTest::newRow("vazio") << QStringLiteral("vazio.pdf") << QString() << qint64(0);
    QTest::newRow("100 bytes") << QStringLiteral("cem.pdf") << QString() << qint64(100);
    QTest::newRow("nome acentuado com titulo") << QStringLiteral("local.pdf")
                                               << QStringLiteral("relatório março 2011.pdf") << qint64(4321);
    QTest::newRow("1 MB e 3 bytes") << QStringLiteral("grande.pdf") << QString() << qint64(1000003);
}

// Performs a round trip. The upload is checked by its events, by its final progress pair and by
// reading the account's copy; the file is then fetched back under a "devolvido-" name and compared
// again. In the accented row, local.pdf goes up as "relatório março 2011.pdf", and Recebe asks for
// that name.
void TstClassFtpPortal::envioChegaIntacto()
{
    QFETCH(QString, nome);
    QFETCH(QString, titulo);
    QFETCH(qint64, tamanho);

    const QByteArray bytes = conteudo(tamanho);
    const QString caminho = local(nome, bytes);
    const QString remoto = titulo.isEmpty() ? nome : titulo;
    QVERIFY(m_ftp.Transmite(servidor(), kUsuario, kSenha, caminho, titulo));
    QCOMPARE(geral(m_registro), kSucesso);
    // last() needs at least one report, so even the empty file must produce a (0, 0) progress
    // pair.
    QCOMPARE(m_ouvinte.progressos.last(), qMakePair(tamanho, tamanho));

    QFile naConta(this->naConta(remoto));
    QVERIFY2(naConta.open(QIODevice::ReadOnly), qPrintable(naConta.fileName()));
    QVERIFY(naConta.readAll() == bytes);

    // The log is emptied here so that the second comparison sees only the events of Recebe.
    m_registro.linhas.clear();
    const QString devolvido = m_pasta.filePath(QStringLiteral("devolvido-") + nome);
    QVERIFY(m_ftp.Recebe(servidor(), kUsuario, kSenha, devolvido, remoto));
    QCOMPARE(geral(m_registro), kSucesso);
    QFile volta(devolvido);
    QVERIFY(volta.open(QIODevice::ReadOnly));
    QVERIFY(volta.readAll() == bytes);
}

// One row fails because of a wrong password. The other sends the right password while the portal
// is armed to refuse the login. Each row supplies the server line expected after "Mensagem: ".
void TstClassFtpPortal::loginRecusado_data()
{
    QTest::addColumn<QString>("falha");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("resposta");

    QTest::newRow("senha errada") << QString() << QStringLiteral("errada")
                                  << QStringLiteral("530 Usuário ou senha incorretos.");
    QTest::newRow("portal recusa") << QStringLiteral("ftp_refuse_login") << kSenha
                                   << QStringLiteral("530 Login recusado pelo portal.");
}

void TstClassFtpPortal::loginRecusado()
{
    QFETCH(QString, falha);
    QFETCH(QString, senha);
    QFETCH(QString, resposta);

    // Only the "portal recusa" row arms a fault; the other relies on the password alone.
    if (!falha.isEmpty())
        m_portal->ligaFalha(falha, QString(), 1);
    const QString caminho = local(QStringLiteral("login.pdf"), conteudo(10));
    QVERIFY(!m_ftp.Transmite(servidor(), kUsuario, senha, caminho, QString()));
    // When the login fails, there is no "Conectado" and no "Transmitindo": a single "Geral 3" line
    // is followed directly by the closing events.
    QCOMPARE(geral(m_registro),
             QStringList{QStringLiteral("Geral 3 InternetConnectCódigo do Erro: 67 Mensagem: ") + resposta} + kFechamento);
    QVERIFY(m_ouvinte.progressos.isEmpty());
}

void TstClassFtpPortal::envioRecusado_data()
{
    QTest::addColumn<QString>("falha");
    QTest::addColumn<QString>("resposta");

    QTest::newRow("envio recusado") << QStringLiteral("ftp_refuse_upload")
                                    << QStringLiteral("553 Envio recusado pelo portal.");
    QTest::newRow("disco cheio") << QStringLiteral("disk_full") << QStringLiteral("452 Espaço em disco insuficiente.");
}

// The connection and login succeed, and the failure comes when the remote file is opened. As a
// result, no progress is reported and nothing is left in the account.
void TstClassFtpPortal::envioRecusado()
{
    QFETCH(QString, falha);
    QFETCH(QString, resposta);

    m_portal->ligaFalha(falha);
    const QString caminho = local(QStringLiteral("recusado.pdf"), conteudo(1234));
    QVERIFY(!m_ftp.Transmite(servidor(), kUsuario, kSenha, caminho, QString()));
    QCOMPARE(geral(m_registro), (QStringList{QStringLiteral("Geral 1 Conectado"), QStringLiteral("Geral 1 Transmitindo"),
                                             QStringLiteral("Geral 3 FtpOpenFileCódigo do Erro: 25 Mensagem: ") + resposta}
                                 + kFechamento));
    QVERIFY(m_ouvinte.progressos.isEmpty());
    QVERIFY(!QFile::exists(naConta(QStringLiteral("recusado.pdf"))));
}

// The second delete finds nothing: the closing events are left out then.
void TstClassFtpPortal::deletaApagaSoUmaVez()
{
    const QString caminho = local(QStringLiteral("apagar.pdf"), conteudo(300));
    QVERIFY(m_ftp.Transmite(servidor(), kUsuario, kSenha, caminho, QString()));
    QVERIFY(QFile::exists(naConta(QStringLiteral("apagar.pdf"))));

    m_registro.linhas.clear();
    // Deleta returns nothing, so its effect is judged by the disk and the events.
    m_ftp.Deleta(servidor(), kUsuario, kSenha, QStringLiteral("apagar.pdf"));
    QVERIFY(!QFile::exists(naConta(QStringLiteral("apagar.pdf"))));
    QCOMPARE(geral(m_registro), kSucesso);

    m_registro.linhas.clear();
    m_ftp.Deleta(servidor(), kUsuario, kSenha, QStringLiteral("apagar.pdf"));
    QCOMPARE(geral(m_registro), (QStringList{QStringLiteral("Geral 1 Conectado"), QStringLiteral("Geral 1 Transmitindo")}));
}

// A failed download leaves the local file as it was.
void TstClassFtpPortal::recebeArquivoAusenteMantemOLocal()
{
    // A download of a name the account does not have. Note that the events still match kSucesso
    // even though Recebe returns false.
    const QString caminho = local(QStringLiteral("existente.pdf"), QByteArrayLiteral("antigo"));
    QVERIFY(!m_ftp.Recebe(servidor(), kUsuario, kSenha, caminho, QStringLiteral("nao-existe.pdf")));
    QCOMPARE(geral(m_registro), kSucesso);
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArrayLiteral("antigo"));
    // With hidden files included, the filter catches any leftover partial or temporary file whose
    // name carries "existente". The only file allowed is the original.
    QCOMPARE(QDir(m_pasta.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("existente")),
             QStringList{QStringLiteral("existente.pdf")});
}

void TstClassFtpPortal::nomeNaoViraComando_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QStringList>("eventos");

    const QStringList inicio{QStringLiteral("Geral 1 Conectado"), QStringLiteral("Geral 1 Transmitindo")};
    // For an upload, the name is refused when the remote file is opened, and the usual closing
    // events follow.
    QTest::newRow("titulo do envio")
        << QStringLiteral("Transmite")
        << inicio
            + QStringList{QStringLiteral(
                "Geral 3 FtpOpenFileCódigo do Erro: 3 Mensagem: Endereço ou nome de arquivo inválido")}
            + kFechamento;
    // For a delete, only the two starting events appear.
    QTest::newRow("arquivo a apagar") << QStringLiteral("Deleta") << inicio;
}

// A name with a line break is refused, never sent as a second command.
void TstClassFtpPortal::nomeNaoViraComando()
{
    QFETCH(QString, operacao);
    QFETCH(QStringList, eventos);

    // alvo is uploaded first, so that a smuggled "DELE alvo.pdf" would have something to remove.
    // Its survival on the account is the proof that the line break did not split the name into a
    // second command.
    const QString alvo = QStringLiteral("alvo.pdf");
    QVERIFY(m_ftp.Transmite(servidor(), kUsuario, kSenha, local(alvo, conteudo(20)), QString()));
    const QString nome = QStringLiteral("outro.pdf\r\nDELE ") + alvo;

    m_registro.linhas.clear();
    if (operacao == QLatin1String("Transmite"))
        QVERIFY(!m_ftp.Transmite(servidor(), kUsuario, kSenha, local(QStringLiteral("outro.pdf"), conteudo(20)), nome));
    else
        m_ftp.Deleta(servidor(), kUsuario, kSenha, nome);
    QVERIFY(QFile::exists(naConta(alvo)));
    QCOMPARE(geral(m_registro), eventos);
}

void TstClassFtpPortal::cadaPassoCedeAVez_data()
{
    QTest::addColumn<QString>("operacao");
    // the events with at least one turn of the window before each
    QTest::addColumn<QStringList>("depoisDeVez");

    // For an upload, the progress line must also be preceded by a turn of the window.
    QTest::newRow("Transmite") << QStringLiteral("Transmite")
                               << QStringList{QStringLiteral("Geral 1 Conectado"), QStringLiteral("Geral 1 Transmitindo"),
                                              QStringLiteral("Progress 100 150000"),
                                              QStringLiteral("Geral 1 Arquivo Fechado")};
    QTest::newRow("Recebe") << QStringLiteral("Recebe")
                            << QStringList{QStringLiteral("Geral 1 Conectado"), QStringLiteral("Geral 1 Transmitindo"),
                                           QStringLiteral("Geral 1 Arquivo Fechado")};
    QTest::newRow("Deleta") << QStringLiteral("Deleta")
                            << QStringList{QStringLiteral("Geral 1 Conectado"), QStringLiteral("Geral 1 Transmitindo"),
                                           QStringLiteral("Geral 1 Arquivo Fechado")};
}

// Login, folder, opening the remote file, the data and the server's final reply each wait on
// the network; the window gets its turns during every one of them.
void TstClassFtpPortal::cadaPassoCedeAVez()
{
    QFETCH(QString, operacao);
    QFETCH(QStringList, depoisDeVez);

    // 150000 bytes are used so that the transfer of data is a real step of its own. For Recebe and
    // Deleta, the file is uploaded first with yielding off, and only the operation under test runs
    // with cedeSempre on, after the log and the yieldsVistos baseline have been reset.
    const QString caminho = local(QStringLiteral("vez.pdf"), conteudo(150000));
    if (operacao != QLatin1String("Transmite"))
        QVERIFY(m_ftp.Transmite(servidor(), kUsuario, kSenha, caminho, QString()));
    m_registro.linhas.clear();
    m_registro.yieldsVistos = m_ui.eventosProcessados;
    m_ui.cedeSempre = true;

    if (operacao == QLatin1String("Transmite"))
        QVERIFY(m_ftp.Transmite(servidor(), kUsuario, kSenha, caminho, QString()));
    else if (operacao == QLatin1String("Recebe"))
        QVERIFY(m_ftp.Recebe(servidor(), kUsuario, kSenha, m_pasta.filePath(QStringLiteral("volta.pdf")),
                             QStringLiteral("vez.pdf")));
    else
        m_ftp.Deleta(servidor(), kUsuario, kSenha, QStringLiteral("vez.pdf"));

    for (const QString &evento : depoisDeVez) {
        // indexOf finds the first occurrence. Requiring i > 0 catches a missing event (-1) and
        // guarantees that a line exists before it to check.
        const qsizetype i = m_registro.linhas.indexOf(evento);
        QVERIFY2(i > 0, qPrintable(evento));
        QVERIFY2(m_registro.linhas.at(i - 1) == QLatin1String("yield"), qPrintable(m_registro.linhas.mid(i - 5, 6).join(QLatin1Char('|'))));
    }
}

// The line goes dead after the first block: a failure, never a success.
void TstClassFtpPortal::conexaoCaiNoMeioDoEnvio()
{
    m_portal->ligaFalha(QStringLiteral("ftp_drop_upload"), QString(), 1);
    // 3 MiB, so that the drop falls in the middle of the data rather than after it.
    const QByteArray bytes = conteudo(3 * 1024 * 1024);
    const QString caminho = local(QStringLiteral("cortado.pdf"), bytes);

    QVERIFY(!m_ftp.Transmite(servidor(), kUsuario, kSenha, caminho, QString()));
    // Only the first two and the last three events are pinned down; whatever the failure itself
    // logs in between is left free.
    QCOMPARE(geral(m_registro).mid(0, 2),
             (QStringList{QStringLiteral("Geral 1 Conectado"), QStringLiteral("Geral 1 Transmitindo")}));
    QCOMPARE(geral(m_registro).mid(geral(m_registro).size() - 3), kFechamento);
    // what arrived of it was taken back on a new connection
    QVERIFY(!QFile::exists(naConta(QStringLiteral("cortado.pdf"))));

    // the next upload finds the server well again
    m_registro.linhas.clear();
    // The same local file is sent again, and the copy on the account must now match it byte for
    // byte.
    QVERIFY(m_ftp.Transmite(servidor(), kUsuario, kSenha, caminho, QString()));
    QFile naConta(this->naConta(QStringLiteral("cortado.pdf")));
    QVERIFY(naConta.open(QIODevice::ReadOnly));
    QVERIFY(naConta.readAll() == bytes);
}

void TstClassFtpPortal::discoEncheNoMeioDoEnvio_data()
{
    QTest::addColumn<bool>("apagaPermitido");

    QTest::newRow("parcial apagado") << true;
    QTest::newRow("servidor nao deixa apagar") << false;
}

// The server gives up mid-file and says why on the control connection while the data connection
// breaks: its reply is the failure, not the broken connection, and the part that arrived is
// deleted when the server allows it.
void TstClassFtpPortal::discoEncheNoMeioDoEnvio()
{
    QFETCH(bool, apagaPermitido);

    const QString resposta = QStringLiteral("451 Espaço em disco esgotado; envio interrompido.");
    m_portal->ligaFalha(QStringLiteral("ftp_disk_full_upload"), QString(), 1);
    if (!apagaPermitido)
        m_portal->ligaFalha(QStringLiteral("ftp_refuse_delete"), QString(), 1);
    const QString caminho = local(QStringLiteral("cheio.pdf"), conteudo(3 * 1024 * 1024));

    QVERIFY(!m_ftp.Transmite(servidor(), kUsuario, kSenha, caminho, QString()));
    const QStringList eventos = geral(m_registro);
    // Six events means the two start events, a single "Geral 3" failure and the three closing
    // events. Any extra failure line, for example one for the broken data connection, changes the
    // count.
    QCOMPARE(eventos.size(), 6);
    QVERIFY2(eventos.at(2).startsWith(QStringLiteral("Geral 3 ")) && eventos.at(2).endsWith(QStringLiteral(" Mensagem: ") + resposta),
             qPrintable(eventos.at(2)));
    QCOMPARE(eventos.mid(3), kFechamento);
    // MotivoFalha carries the server's own reply, with "O servidor FTP respondeu: " in front.
    QCOMPARE(m_ftp.MotivoFalha(), QStringLiteral("O servidor FTP respondeu: ") + resposta);

    QFileInfo parcial(naConta(QStringLiteral("cheio.pdf")));
    QCOMPARE(parcial.exists(), !apagaPermitido);
    // A partial file left because the server refused the delete must be smaller than what was
    // sent. It is removed here so that later tests start with a clean account.
    if (parcial.exists()) {
        QVERIFY(parcial.size() < 3 * 1024 * 1024);
        QVERIFY(QFile::remove(parcial.filePath()));
    }
}

void TstClassFtpPortal::servidorForaDoAr_data()
{
    QTest::addColumn<bool>("escuta");
    QTest::addColumn<QString>("erro");

    // The closed port and the silent server each produce their own "InternetConnect" error line,
    // with the code and the message shown.
    QTest::newRow("porta fechada") << false
                                   << QStringLiteral("InternetConnectCódigo do Erro: 7 Mensagem: Não foi possível conectar ao servidor");
    QTest::newRow("servidor mudo") << true
                                   << QStringLiteral("InternetConnectCódigo do Erro: 28 Mensagem: Tempo de espera esgotado");
}

// Both come back with the usual failure: a refused connection at once, a silent server after the
// (here short) stall time-out.
void TstClassFtpPortal::servidorForaDoAr()
{
    QFETCH(bool, escuta);
    QFETCH(QString, erro);

    PortaLocal porta(escuta);
    QVERIFY(porta.porta != 0);
    // A separate client with its own, shorter timings, so that the silent-server row finishes
    // quickly. It shares m_ui and m_ouvinte, so its events still reach m_registro.
    plataforma::CurlFtp curl(plataforma::TemposFtp{2000, 300});
    classFtp ftp(curl, m_ui, &m_ouvinte);
    const QString caminho = local(QStringLiteral("porta.pdf"), conteudo(10));
    // The UI's counter is recorded before the call so that only the turns requested during this
    // transfer are counted.
    const qint64 vezesAntes = m_ui.vezesPedidas;
    QVERIFY(!ftp.Transmite(porta.servidor(), kUsuario, kSenha, caminho, QString()));
    QCOMPARE(geral(m_registro), QStringList{QStringLiteral("Geral 3 ") + erro} + kFechamento);
    // the window had its turns while the silent server was waited for
    if (escuta)
        QVERIFY(m_ui.vezesPedidas - vezesAntes >= 3);
}

// The upload goes straight to the server, whatever proxy the environment names.
void TstClassFtpPortal::envioIgnoraProxyDoAmbiente()
{
    // Every proxy variable names a port that refuses connections. If the client honoured any of
    // them, the upload would fail instead of reaching the portal.
    PortaLocal fechada(false);
    const QByteArray proxy = "http://" + fechada.servidor().toLatin1();
    const char *variaveis[] = {"ftp_proxy", "FTP_PROXY", "all_proxy", "ALL_PROXY"};
    for (const char *v : variaveis)
        qputenv(v, proxy);
    const QString caminho = local(QStringLiteral("direto.pdf"), conteudo(150));
    const bool enviado = m_ftp.Transmite(servidor(), kUsuario, kSenha, caminho, QString());
    // The variables are cleared before any QVERIFY. A failing check returns at once and would
    // otherwise leave them set for the tests that follow.
    for (const char *v : variaveis)
        qunsetenv(v);
    QVERIFY(enviado);
    QVERIFY(QFile::exists(naConta(QStringLiteral("direto.pdf"))));
}

// Runs the slots in declaration order under a console application object, with no GUI.
QTEST_GUILESS_MAIN(TstClassFtpPortal)
#include "tst_classftp_portal.moc"
