// The fault matrix: a logged-in copy of the program on the real local portal, with the real HTTP
// client on short time-outs, meets a portal that drops the connection, answers an HTTP error or
// garbage, cuts the reply short or stalls, and a scripted server that never answers or is not
// there at all. Each case checks the message, that the call came back within its time-out plus
// slack, and that no file was lost or written wrong.
#include "EscritorioLogado.h"
#include "ServidorRoteirizado.h"
#include "history/CopiaLocal.h"
#include "platform/Folders.h"
#include "portal/Resposta.h"
#include "tst_envia_apoio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

namespace {

// Short time-outs, so a stalled portal costs seconds, not minutes.
const plataforma::TemposHttp kTempos{1500, 1500};
const plataforma::TemposFtp kTemposFtp{1500, 1500};
// What a loaded test machine may add to a time-out before the case counts as hung.
constexpr qint64 kFolgaMs = 6000;
const QString kErroSincronizacao = QStringLiteral("Erro durante sincronização!");

const QString kSenhaNaoVerificada = QStringLiteral("A senha não pôde ser verificada. Tente novamente mais tarde.");

// Where a fault comes from: a fault mode of the local portal (with the delay of "delay"), or the
// scripted server that never answers or answers bytes that are not HTTP, or a port where nothing
// listens.
enum class Origem { Portal, Mudo, NaoHttp, Fechado };

struct Falha {
    Origem origem = Origem::Portal;
    QString modo;
    int ms = 0;
};

using TipoFalha = plataforma::FalhaHttp::Tipo;

} // namespace

Q_DECLARE_METATYPE(Origem)
Q_DECLARE_METATYPE(TipoFalha)

class TstFalhas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void login_data();
    void login();
    void sincronizacao_data();
    void sincronizacao();
    void registro_data();
    void registro();
    void envioFtp_data();
    void envioFtp();
    void baixaHistorico_data();
    void baixaHistorico();

private:
    // Logged in, directory read, the record filled for the first client in the first folder.
    void preparaPublicacao();
    void falhas();
    // The last request's failure as the program names it: the client's, or "not valid" for a
    // whole reply of garbage, which the client took as it came.
    plataforma::FalhaHttp falhaHttp() const
    {
        plataforma::FalhaHttp falha = m_escritorio->rede.ultimaFalha();
        if (!falha.falhou())
            falha.tipo = TipoFalha::Invalida;
        return falha;
    }
    // Puts the fault in place for requests whose path contains `caminho`.
    void aplica(const Falha &falha, const QString &caminho);
    static qint64 prazoMs() { return qMax(kTempos.conexaoMs, kTempos.paradoMs) + kFolgaMs; }

    std::unique_ptr<PortalLocal> m_portal;
    std::unique_ptr<EscritorioLogado<>> m_escritorio;
    std::unique_ptr<ServidorRoteirizado> m_servidor;
};

void TstFalhas::initTestCase()
{
    m_portal = std::make_unique<PortalLocal>();
    QVERIFY2(m_portal->ativo(), qPrintable(m_portal->falha()));
}

void TstFalhas::init()
{
    m_portal->desligaFalhas();
    escritorio::Opcoes opcoes;
    opcoes.ftpReal = true;
    m_escritorio = std::make_unique<EscritorioLogado<>>(*m_portal, opcoes);
    QVERIFY(m_escritorio->logado);
    m_escritorio->rede.defineTempos(kTempos);
    m_escritorio->ftp.defineTempos(kTemposFtp);
    m_servidor = std::make_unique<ServidorRoteirizado>();
    QVERIFY(m_servidor->ativo());
}

void TstFalhas::cleanup()
{
    m_portal->desligaFalhas();
    if (m_escritorio)
        QVERIFY2(m_escritorio->home.ui.inesperadas.isEmpty(), qPrintable(m_escritorio->home.ui.inesperadas.join(u'\n')));
    m_escritorio.reset();
    m_servidor.reset();
}

void TstFalhas::falhas()
{
    QTest::addColumn<Origem>("origem");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<int>("ms");
    QTest::addColumn<TipoFalha>("tipo");   // the failure the message names
    QTest::newRow("conexão derrubada") << Origem::Portal << QStringLiteral("drop") << 0 << TipoFalha::Interrompida;
    QTest::newRow("resposta cortada") << Origem::Portal << QStringLiteral("truncated") << 0 << TipoFalha::Interrompida;
    QTest::newRow("erro HTTP 500") << Origem::Portal << QStringLiteral("http500") << 0 << TipoFalha::Status;
    QTest::newRow("lixo") << Origem::Portal << QStringLiteral("garbage") << 0 << TipoFalha::Invalida;
    QTest::newRow("não é HTTP") << Origem::NaoHttp << QString() << 0 << TipoFalha::Invalida;
    QTest::newRow("resposta parada") << Origem::Portal << QStringLiteral("delay") << 4000 << TipoFalha::Tempo;
    QTest::newRow("servidor mudo") << Origem::Mudo << QString() << 0 << TipoFalha::Tempo;
    QTest::newRow("porta fechada") << Origem::Fechado << QString() << 0 << TipoFalha::Inalcancavel;
}

void TstFalhas::aplica(const Falha &falha, const QString &caminho)
{
    plataforma::SettingsStore &config = *m_escritorio->home.config;
    switch (falha.origem) {
    case Origem::Portal:
        m_portal->ligaFalha(falha.modo, caminho, 1, falha.ms);
        break;
    case Origem::Mudo:
    case Origem::NaoHttp:
        if (falha.origem == Origem::Mudo)
            m_servidor->responde(QByteArray(), 200, ServidorRoteirizado::Modo::Mudo);
        else
            m_servidor->responde(QByteArrayLiteral("\x01\x02 nada de HTTP\r\n"), 200, ServidorRoteirizado::Modo::Lixo);
        config.grava(QStringLiteral("Config"), QStringLiteral("URLBase"), QString::fromLatin1(m_servidor->base()));
        break;
    case Origem::Fechado:
        config.grava(QStringLiteral("Config"), QStringLiteral("URLBase"),
                     QStringLiteral("http://127.0.0.1:%1/").arg(ServidorRoteirizado::portaFechada()));
        break;
    }
}

void TstFalhas::login_data()
{
    falhas();
}

// A login the portal never answered stores no session, says why instead of "Login Incorreto!",
// and the end of the run keeps the document in "pendentes" instead of deleting it.
void TstFalhas::login()
{
    QFETCH(Origem, origem);
    QFETCH(QString, modo);
    QFETCH(int, ms);
    QFETCH(TipoFalha, tipo);
    classAmbiente &amb = m_escritorio->amb;
    amb.LogOff();
    const QString documento = amb.arquivo();
    const QByteArray antes = m_escritorio->home.fso.leBytes(documento);
    aplica({origem, modo, ms}, QStringLiteral("printer_login_b.asp"));

    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!amb.Autentica(QStringLiteral("demo"), QStringLiteral("maria"), QStringLiteral("vorlin123"), 5));
    QVERIFY2(relogio.elapsed() < prazoMs(), qPrintable(QString::number(relogio.elapsed())));

    QCOMPARE(falhaHttp().tipo, tipo);
    QCOMPARE(amb.Erro(), classURL::DescreveFalha(falhaHttp()) + QStringLiteral("\r\n") + kSenhaNaoVerificada);
    QVERIFY(amb.PortalInacessivel);
    QVERIFY(!amb.Logado());
    QCOMPARE(m_escritorio->home.config->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao")), QString());
    QCOMPARE(m_escritorio->home.fso.leBytes(documento), antes);

    // the user gives up: the document goes into "pendentes", and that path is what the exit tells
    const QString guardado = amb.GuardaPendente();
    QCOMPARE(guardado, amb.PathUser() + QStringLiteral("pendentes/") + plataforma::nomeArquivo(documento));
    QCOMPARE(m_escritorio->home.fso.leBytes(guardado), antes);
    QVERIFY(!QFile::exists(documento));
}

void TstFalhas::sincronizacao_data()
{
    falhas();
}

// A synchronisation that failed keeps the cache and the tables of the last one that worked.
void TstFalhas::sincronizacao()
{
    QFETCH(Origem, origem);
    QFETCH(QString, modo);
    QFETCH(int, ms);
    QFETCH(TipoFalha, tipo);
    classAmbiente &amb = m_escritorio->amb;
    bool atualiza = false;
    QVERIFY2(amb.Sincroniza(atualiza, true), qPrintable(amb.Erro()));
    const QString cache = amb.PathUser() + QStringLiteral("c%1sinc.rtx").arg(amb.lngID_Contador);
    const QByteArray antes = m_escritorio->home.fso.leBytes(cache);
    QVERIFY(!antes.isEmpty());
    const auto clientes = amb.Clientes(0);
    QVERIFY(!clientes.isEmpty());
    aplica({origem, modo, ms}, QStringLiteral("sincroniza.asp"));

    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!amb.Sincroniza(atualiza, true));
    QVERIFY2(relogio.elapsed() < prazoMs(), qPrintable(QString::number(relogio.elapsed())));

    QCOMPARE(falhaHttp().tipo, tipo);
    QCOMPARE(amb.Erro(), classURL::DescreveFalha(falhaHttp()) + QStringLiteral("\r\n") + kErroSincronizacao);
    QCOMPARE(m_escritorio->home.fso.leBytes(cache), antes);
    QCOMPARE(amb.Clientes(0), clientes);
}

void TstFalhas::preparaPublicacao()
{
    classAmbiente &amb = m_escritorio->amb;
    bool atualiza = false;
    QVERIFY2(amb.Sincroniza(atualiza, false), qPrintable(amb.Erro()));
    const QString pastas = m_escritorio->pede(QStringLiteral("printer/carregapastas.asp?e=%1&Pasta=0&Nivel=1&Admin=%2&s=%3&l=%4")
                                                  .arg(amb.lngID_Contador).arg(amb.lngAdmin).arg(amb.lngSessao).arg(amb.lngLogin_ID));
    const auto pasta = portal::Partes::campos(portal::Partes::registros(portal::Partes::secoes(pastas).valor(1)).valor(0));
    QVERIFY(!pasta.valor(0).isEmpty());
    preencheRegistro(amb, {amb.Clientes(0).first().id.toInt()}, pasta.valor(0) + QStringLiteral("|0|0|0|0|"));
    QVERIFY2(amb.Enviar.Validado(), qPrintable(amb.Enviar.MensagemErro()));
}

void TstFalhas::registro_data()
{
    falhas();
}

// The file went up, and then the registration request was lost: nothing counts as sent, no
// backup is kept under an id, the message names the cause, and what is on the FTP account stays
// there, since the portal may have taken it.
void TstFalhas::registro()
{
    QFETCH(Origem, origem);
    QFETCH(QString, modo);
    QFETCH(int, ms);
    QFETCH(TipoFalha, tipo);
    classAmbiente &amb = m_escritorio->amb;
    preparaPublicacao();
    if (QTest::currentTestFailed())
        return;
    const QString lastIds = amb.LastIds;
    aplica({origem, modo, ms}, QStringLiteral("publica_b_novo.asp"));

    JanelaRegistrada janela;
    classFtp vFtp(m_escritorio->servicos.ftp, m_escritorio->servicos.ui, &janela);
    QElapsedTimer relogio;
    relogio.start();
    amb.Envia(vFtp);
    QVERIFY2(relogio.elapsed() < prazoMs() + 2 * kTemposFtp.paradoMs, qPrintable(QString::number(relogio.elapsed())));

    QVERIFY(!amb.Enviado());
    QCOMPARE(falhaHttp().tipo, tipo);
    QCOMPARE(amb.Erro(), QStringLiteral("Erro\r\nProblemas na criação do Registro de Transferência!\r\n") + classURL::DescreveFalha(falhaHttp()));
    QCOMPARE(janela.linhas.last(), QStringLiteral("5 Houveram erros durante a publicação!"));
    QCOMPARE(amb.LastIds, lastIds);
    QVERIFY(!QDir(amb.PathUser() + QStringLiteral("Back")).exists());
    const QString noFtp = m_portal->raiz() + QStringLiteral("/ftp/0001/") + plataforma::nomeArquivo(amb.arquivo());
    // a reply cut short was written after the portal had taken the file off the account
    const bool portalTomou = modo == QLatin1String("truncated");
    QCOMPARE(QFile::exists(noFtp), !portalTomou);
    if (!portalTomou)
        QVERIFY(QFile::remove(noFtp));
}

void TstFalhas::envioFtp_data()
{
    QTest::addColumn<Origem>("origem");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("resposta");   // the server's reply line; empty when it said nothing
    QTest::newRow("login FTP recusado") << Origem::Portal << QStringLiteral("ftp_refuse_login")
                                        << QStringLiteral("530 Login recusado pelo portal.");
    QTest::newRow("envio recusado") << Origem::Portal << QStringLiteral("ftp_refuse_upload")
                                    << QStringLiteral("553 Envio recusado pelo portal.");
    QTest::newRow("disco cheio") << Origem::Portal << QStringLiteral("disk_full")
                                 << QStringLiteral("452 Espaço em disco insuficiente.");
    QTest::newRow("disco enche no meio do envio") << Origem::Portal << QStringLiteral("ftp_disk_full_upload")
                                                  << QStringLiteral("451 Espaço em disco esgotado; envio interrompido.");
    QTest::newRow("conexão cai no meio do envio") << Origem::Portal << QStringLiteral("ftp_drop_upload") << QString();
    QTest::newRow("servidor FTP mudo") << Origem::Mudo << QString() << QString();
    QTest::newRow("servidor FTP fora do ar") << Origem::Fechado << QString() << QString();
}

// An upload the FTP server refused, that broke off halfway, or a server that never greets or is
// not there: the transfer ends within its time-out, the server's reply is in the details and in
// the box (else the cause in words), nothing is registered and nothing, not even the part that
// arrived, is left on the account.
void TstFalhas::envioFtp()
{
    QFETCH(Origem, origem);
    QFETCH(QString, modo);
    QFETCH(QString, resposta);
    classAmbiente &amb = m_escritorio->amb;
    preparaPublicacao();
    if (QTest::currentTestFailed())
        return;
    // past the 64 KiB after which the server breaks the upload off
    QVERIFY(m_escritorio->home.fso.gravaBytes(amb.arquivo(), "%PDF-1.4\n" + QByteArray(512 * 1024, 'x') + "\n%%EOF\n"));
    if (origem == Origem::Portal) {
        m_portal->ligaFalha(modo, QString(), 1);
    } else {
        const quint16 porta = origem == Origem::Mudo ? m_servidor->porta() : ServidorRoteirizado::portaFechada();
        m_servidor->responde(QByteArray(), 200, ServidorRoteirizado::Modo::Mudo);
        amb.FtpServidor = QStringLiteral("127.0.0.1:%1").arg(porta);
    }
    m_portal->contagens(true);

    JanelaRegistrada janela;
    classFtp vFtp(m_escritorio->servicos.ftp, m_escritorio->servicos.ui, &janela);
    QElapsedTimer relogio;
    relogio.start();
    amb.Envia(vFtp);
    QVERIFY2(relogio.elapsed() < qMax(kTemposFtp.conexaoMs, kTemposFtp.paradoMs) + kFolgaMs,
             qPrintable(QString::number(relogio.elapsed())));

    QVERIFY(!amb.Enviado());
    const QString naoTransmitiu = QStringLiteral("Erro\r\nNão foi possível transmitir o arquivo!\r\n");
    if (resposta.isEmpty()) {
        QVERIFY2(amb.Erro().startsWith(naoTransmitiu + QStringLiteral("Motivo: ")), qPrintable(amb.Erro()));
        QVERIFY(!janela.erros.isEmpty());
    } else {
        QCOMPARE(amb.Erro(), naoTransmitiu + QStringLiteral("O servidor FTP respondeu: ") + resposta);
        QVERIFY2(janela.erros.last().endsWith(QStringLiteral("Mensagem: ") + resposta), qPrintable(janela.erros.join(u'\n')));
    }
    QCOMPARE(janela.linhas.last(), QStringLiteral("5 Houveram erros durante a publicação!"));
    QVERIFY(!m_portal->contagens().contains(QStringLiteral("/printer/publica_b_novo.asp")));
    QVERIFY(!QDir(amb.PathUser() + QStringLiteral("Back")).exists());
    QCOMPARE(QDir(m_portal->raiz() + QStringLiteral("/ftp/0001")).entryList(QDir::Files), QStringList());
    QVERIFY(QFile::exists(amb.arquivo()));
}

void TstFalhas::baixaHistorico_data()
{
    using Modo = ServidorRoteirizado::Modo;
    using Tipo = plataforma::FalhaHttp::Tipo;
    QTest::addColumn<Origem>("origem");
    QTest::addColumn<QString>("modo");          // the portal's fault mode
    QTest::addColumn<int>("roteiro");           // or the scripted server's mode
    QTest::addColumn<int>("tipo");              // the failure the client must see
    QTest::addColumn<bool>("copiaAnterior");    // an older copy of the record is already there
    QTest::newRow("cortado") << Origem::Mudo << QString() << int(Modo::Truncado) << int(Tipo::Interrompida) << false;
    QTest::newRow("cortado, cópia anterior") << Origem::Mudo << QString() << int(Modo::Truncado) << int(Tipo::Interrompida) << true;
    QTest::newRow("erro HTTP 500") << Origem::Portal << QStringLiteral("http500") << 0 << int(Tipo::Status) << false;
    QTest::newRow("erro HTTP 500, cópia anterior") << Origem::Portal << QStringLiteral("http500") << 0 << int(Tipo::Status) << true;
    QTest::newRow("lixo") << Origem::Mudo << QString() << int(Modo::Lixo) << int(Tipo::Invalida) << false;
    QTest::newRow("conexão derrubada") << Origem::Portal << QStringLiteral("drop") << 0 << int(Tipo::Interrompida) << true;
    QTest::newRow("gotejado além do prazo") << Origem::Mudo << QString() << int(Modo::Gotejado) << int(Tipo::Tempo) << false;
    QTest::newRow("corpo sem fim") << Origem::Mudo << QString() << int(Modo::Infinito) << int(Tipo::Tempo) << true;
}

// A history download that did not come whole writes no copy and keeps an older one as it was; the
// message is the old "not found" line followed by the cause, and a body that keeps coming is cut
// by the download's deadline, not by the stall time-out.
void TstFalhas::baixaHistorico()
{
    QFETCH(Origem, origem);
    QFETCH(QString, modo);
    QFETCH(int, roteiro);
    QFETCH(int, tipo);
    QFETCH(bool, copiaAnterior);
    classAmbiente &amb = m_escritorio->amb;
    plataforma::TemposHttp tempos = kTempos;
    tempos.arquivoMs = 3000;
    m_escritorio->rede.defineTempos(tempos);
    const QString id = QStringLiteral("4242");
    const QString copia = historico::caminhoCopia(amb.PathUser(), id);
    const QByteArray anterior = QByteArrayLiteral("%PDF-1.4 cópia anterior\n%%EOF\n");
    if (copiaAnterior) {
        QVERIFY(QDir().mkpath(historico::pastaCopias(amb.PathUser())));
        QVERIFY(m_escritorio->home.fso.gravaBytes(copia, anterior));
    }
    if (origem == Origem::Portal) {
        aplica({origem, modo, 0}, QStringLiteral("consulta_b.asp"));
    } else {
        // 618 bytes, as a published file; trickled at a byte every 200 ms it would take two minutes
        ServidorRoteirizado::Roteiro r{QByteArray(618, 'p'), 200, ServidorRoteirizado::Modo(roteiro)};
        r.intervaloMs = 200;
        if (r.modo == ServidorRoteirizado::Modo::Infinito)
            r.corpo = QByteArrayLiteral("%PDF-1.4 sem fim");   // small pieces: seconds of it stay small on disk
        m_servidor->define([r](const QByteArray &) { return r; });
        m_escritorio->home.config->grava(QStringLiteral("Config"), QStringLiteral("URLBase"),
                                         QString::fromLatin1(m_servidor->base()));
    }

    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!amb.BArquivo(id, QStringLiteral("618")));
    QVERIFY2(relogio.elapsed() < tempos.arquivoMs + kFolgaMs, qPrintable(QString::number(relogio.elapsed())));

    const plataforma::FalhaHttp falha = m_escritorio->rede.ultimaFalha();
    QCOMPARE(int(falha.tipo), tipo);
    QCOMPARE(amb.Erro(), QStringLiteral("Arquivo não encontrador!\r\n") + classURL::DescreveFalha(falha));
    if (copiaAnterior)
        QCOMPARE(m_escritorio->home.fso.leBytes(copia), anterior);
    else
        QVERIFY(!QFile::exists(copia));
    // nor a temporary file left beside it
    const QStringList naPasta = QDir(historico::pastaCopias(amb.PathUser())).entryList(QDir::Files);
    QCOMPARE(naPasta, copiaAnterior ? QStringList{id} : QStringList());
}

QTEST_GUILESS_MAIN(TstFalhas)
#include "tst_falhas.moc"
