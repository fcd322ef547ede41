/*
 * Runs the portal-local Python server as a child process for one test and talks to it. The
 * constructor checks the temporary folder, optionally seeds the database with a separate Python
 * run, then starts the server and reads its ports, and a CA path under TLS, from the first line it
 * prints. Any startup failure leaves a text in m_falha and the HTTP port at 0, which is what
 * ativo() reads. Afterwards the object hands out URLs, writes them into settings, sends control
 * requests over libcurl and runs Python snippets against the same database folder.
 */
#include "PortalLocal.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QJsonDocument>
#include <QRegularExpression>

#include <curl/curl.h>

namespace {

// Debian's interpreter sees python3-pyftpdlib; the CTest helper passes it in VORLIN_PYTHON.
QString python()
{
    // A non-empty VORLIN_PYTHON wins; otherwise the system interpreter path is used.
    const QString dado = qEnvironmentVariable("VORLIN_PYTHON");
    return dado.isEmpty() ? QStringLiteral("/usr/bin/python3") : dado;
}

QString raizProjeto()
{
    // The environment overrides the compile-time default; the result locates both the server
    // script and the package put on sys.path.
    const QString dado = qEnvironmentVariable("VORLIN_SOURCE_DIR");
    return dado.isEmpty() ? QStringLiteral(VORLIN_SOURCE_DIR_PADRAO) : dado;
}

QString literalPython(const QString &texto)
{
    QString s = texto;
    // Backslashes are doubled before quotes are escaped; in the other order, the backslash added
    // before each quote would be doubled too. Example: a'b\c becomes 'a\'b\\c'.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QJsonObject comoObjeto(const QByteArray &json)
{
    // Bytes that do not parse as a JSON object, including the empty reply of a failed request,
    // give an empty object.
    return QJsonDocument::fromJson(json).object();
}

constexpr int kEsperaInicioMs = 30000;   // a loaded CI machine; normally well under a second

// libcurl write callback: appends each chunk to the QByteArray given through CURLOPT_WRITEDATA and
// reports all of it as taken, since a smaller count would abort the transfer.
size_t acumula(char *dados, size_t tamanho, size_t quantidade, void *corpo)
{
    static_cast<QByteArray *>(corpo)->append(dados, static_cast<qsizetype>(tamanho * quantidade));
    return tamanho * quantidade;
}

// A control request. The portal's certificate is not checked: a test may have made it faulty on
// purpose, and these requests are the test's own, not the program's.
QByteArray pedeControle(const QByteArray &url)
{
    // The result of curl_easy_perform is not looked at, so a failed request shows only as a short
    // or empty body.
    QByteArray corpo;
    CURL *easy = curl_easy_init();
    if (!easy)
        return corpo;
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    // An empty proxy turns off any proxy taken from the environment, so loopback requests go
    // straight to the portal.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    // Stops libcurl from using signals for its timeouts.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, acumula);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &corpo);
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    return corpo;
}

} // namespace

PortalLocal::PortalLocal() : PortalLocal(Opcoes{}) {}

PortalLocal::PortalLocal(const Opcoes &opcoes)
{
    // Without the folder nothing starts, and ativo() stays false because the HTTP port is still 0.
    if (!m_raiz.isValid()) {
        m_falha = QStringLiteral("no temporary folder");
        return;
    }
    if (!opcoes.semente.isEmpty()) {
        QString saida;
        // Seeding runs before the server exists. With demo, semeia_demo() is put ahead of the
        // test's code so that code already sees the demo office. With no semente, no seeding run
        // happens.
        if (!roda(opcoes.demo ? QStringLiteral("portal.semeia_demo()\n") + opcoes.semente : opcoes.semente, &saida)) {
            m_falha = QStringLiteral("seeding failed: ") + saida;
            return;
        }
    }
    QStringList argumentos{raizProjeto() + QStringLiteral("/scripts/portal-local"), QStringLiteral("--free-ports"),
                           QStringLiteral("--root"), m_raiz.path(), QStringLiteral("--watch-stdin")};
    if (opcoes.demo)
        argumentos << QStringLiteral("--demo");
    if (!opcoes.tls.isEmpty())
        argumentos << QStringLiteral("--tls") << opcoes.tls;
    // Separate channels keep stderr out of the line parsed below; stderr is read only into a
    // failure text.
    m_processo.setProcessChannelMode(QProcess::SeparateChannels);
    m_processo.start(python(), argumentos);
    if (!m_processo.waitForStarted(kEsperaInicioMs)) {
        m_falha = QStringLiteral("could not start ") + python();
        return;
    }
    // The ca group appears only when the server announces an authority file; an empty capture
    // leaves m_caminhoAc empty, which urlBase and configura take to mean plain HTTP.
    static const QRegularExpression kPortas(QStringLiteral("PORTS http=(\\d+) ftp=(\\d+)(?: ca=([^\\r\\n]+))?"));
    QByteArray lido;
    // Output can come in several pieces, so reading goes on until a full line is in; 30 seconds
    // without output ends the wait, with everything read plus stderr as the failure text.
    while (!lido.contains('\n')) {
        if (!m_processo.waitForReadyRead(kEsperaInicioMs)) {
            m_falha = QString::fromUtf8(lido + m_processo.readAllStandardError());
            return;
        }
        lido += m_processo.readAllStandardOutput();
    }
    const auto m = kPortas.match(QString::fromUtf8(lido));
    if (!m.hasMatch()) {
        m_falha = QString::fromUtf8(lido + m_processo.readAllStandardError());
        return;
    }
    // toUShort gives 0 for a number above 65535, which leaves ativo() false.
    m_portaHttp = m.captured(1).toUShort();
    m_portaFtp = m.captured(2).toUShort();
    m_caminhoAc = m.captured(3);
}

PortalLocal::~PortalLocal()
{
    // m_processo is destroyed before m_raiz because it is declared after it, so the server stops
    // before its folder is removed. If it has not ended within 5 s of closing its input, it is
    // killed.
    if (m_processo.state() != QProcess::NotRunning) {
        // --watch-stdin: closing its input ends it cleanly
        m_processo.closeWriteChannel();
        if (!m_processo.waitForFinished(5000)) {
            m_processo.kill();
            m_processo.waitForFinished(5000);
        }
    }
}

QString PortalLocal::urlBase() const
{
    // The scheme follows whether a CA path was announced; the host is always 127.0.0.1.
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(m_caminhoAc.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(m_portaHttp);
}

QString PortalLocal::urlBaseSite() const
{
    return urlBase() + QStringLiteral("site/");
}

void PortalLocal::configura(plataforma::SettingsStore &config) const
{
    config.grava(QStringLiteral("Config"), QStringLiteral("URLBase"), urlBase());
    config.grava(QStringLiteral("Config"), QStringLiteral("URLBaseSite"), urlBaseSite());
    if (!m_caminhoAc.isEmpty())
        config.grava(QStringLiteral("Config"), QStringLiteral("CAFile"), m_caminhoAc);
}

QByteArray PortalLocal::controle(const QString &pedido)
{
    // Before the server is up nothing is sent, and the empty reply becomes {} in the wrappers
    // below.
    if (!ativo())
        return {};
    return pedeControle((urlBase() + QStringLiteral("__control/") + pedido).toUtf8());
}

QJsonObject PortalLocal::ligaFalha(const QString &modo, const QString &caminho, int vezes, int ms)
{
    // Values are appended without URL encoding; count is left out when vezes is 0 or less, and ms
    // likewise. Example: ("http500", "dicas_b.asp", 1) sends
    // state?fault=http500&path=dicas_b.asp&count=1.
    QString pedido = QStringLiteral("state?fault=") + modo;
    if (!caminho.isEmpty())
        pedido += QStringLiteral("&path=") + caminho;
    if (vezes > 0)
        pedido += QStringLiteral("&count=") + QString::number(vezes);
    if (ms > 0)
        pedido += QStringLiteral("&ms=") + QString::number(ms);
    return comoObjeto(controle(pedido));
}

QJsonObject PortalLocal::desligaFalhas()
{
    return comoObjeto(controle(QStringLiteral("state?fault=none")));
}

QJsonObject PortalLocal::deslocaRelogio(qint64 segundos)
{
    return comoObjeto(controle(QStringLiteral("state?clock_offset=") + QString::number(segundos)));
}

QJsonObject PortalLocal::contagens(bool zera)
{
    return comoObjeto(controle(zera ? QStringLiteral("counts?reset=1") : QStringLiteral("counts")));
}

QString PortalLocal::prologoPython() const
{
    // Both paths go through literalPython, so quotes or backslashes in them stay inside the Python
    // strings; ports 0 are passed for both servers.
    return QStringLiteral("import sys\n"
                          "sys.path.insert(0, %1)\n"
                          "from vorlin_portal.server import Portal\n"
                          "portal = Portal(%2, porta_http=0, porta_ftp=0)\n"
                          "banco = portal.abre_banco()\n")
        .arg(literalPython(raizProjeto() + QStringLiteral("/portal-local")), literalPython(m_raiz.path()));
}

bool PortalLocal::roda(const QString &codigo, QString *saida)
{
    QProcess p;
    // Merged channels put prints and tracebacks together in saida.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(python(), {QStringLiteral("-c"), prologoPython() + codigo});
    // Success needs an exit within 30 s, a normal exit and code 0; the output is read in every
    // case so a failed seed can report it.
    const bool ok = p.waitForFinished(kEsperaInicioMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (saida)
        *saida = QString::fromUtf8(p.readAll());
    return ok;
}

bool PortalLocal::executa(const QString &codigo, QString *saida)
{
    return roda(codigo, saida);
}
