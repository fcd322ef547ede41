/*
 * Runs the portal session and keeps it both in the shared EstadoSessao and in the "Autenticacao"
 * settings section, where other running copies and later starts find it. Autentica sends the
 * credentials and reads the accepted reply's numbered lines. ConfirmaLogin rechecks a stored
 * session and login id, and Logado compares the stored session with the one in memory to follow
 * other copies. RestauraSessao reloads stored values at start-up and then confirms. Refusals end
 * in limpaSessao, which zeros both ids in memory and overwrites their stored keys.
 */
#include "portal/Sessao.h"

#include "platform/ErrorCodes.h"
#include "portal/Conversoes.h"
#include "portal/Resposta.h"

namespace portal {

namespace {

const QString kSecaoSessao = QStringLiteral("Autenticacao");
const QString kDataDivergente = QStringLiteral("Data do computador divergente!");

// The cause of a request the portal never answered, followed by what it means for the login.
QString semPortal(const plataforma::FalhaHttp &falha, const QString &consequencia)
{
    return classURL::DescreveFalha(falha) + kQuebraLinha.toString() + consequencia;
}

} // namespace

QString Sessao::le(const QString &chave, const QString &padrao) const
{
    return m_ctx.servicos.config.le(kSecaoSessao, chave, padrao);
}

void Sessao::grava(const QString &chave, const QString &valor)
{
    m_ctx.servicos.config.grava(kSecaoSessao, chave, valor);
}

void Sessao::limpaSessao(const QString &valorGravado)
{
    grava(QStringLiteral("Sessao"), valorGravado);
    grava(QStringLiteral("Login_ID"), valorGravado);
    m_ctx.estado.lngSessao = 0;
    m_ctx.estado.lngLogin_ID = 0;
}

// Codes 1 to 5 are 30 minutes, 1 hour, 4 hours, 1 day and 7 days; any other code gives 0, so the
// stored login lasts no time past LastLog.
qint32 Sessao::SegundosLogin(int codigo)
{
    switch (codigo) {
    case 1: return 1800;
    case 2: return 3600;
    case 3: return 14400;
    case 4: return 86400;
    case 5: return 604800;
    default: return 0;
    }
}

bool Sessao::Autentica(const QString &pDominio, const QString &pLogin, const QString &pSenha, int vTLogin)
{
    EstadoSessao &e = m_ctx.estado;
    e.Autenticado = false;
    // Domain and login are sent upper-cased and trimmed; the password is only trimmed, so its case
    // is kept.
    const QString dominio = pDominio.toUpper().trimmed();
    const QString login = pLogin.toUpper().trimmed();
    const QString senha = pSenha.trimmed();

    // Encoded so that "&", "#", "+" and "%" in any of them reach the portal as typed.
    const QString resposta = m_ctx.pede(QStringLiteral("printer/printer_login_b.asp")
                                        + QStringLiteral("?log=") + classURL::CodificaValor(login)
                                        + QStringLiteral("&psw=") + classURL::CodificaValor(senha)
                                        + QStringLiteral("&dom=") + classURL::CodificaValor(dominio));

    // No answer is no refusal: the password was never looked at.
    const plataforma::FalhaHttp falha = m_ctx.falhaDoPedido();
    e.PortalInacessivel = falha.falhou();
    if (e.PortalInacessivel) {
        m_ctx.erro = semPortal(falha, QStringLiteral("A senha não pôde ser verificada. Tente novamente mais tarde."));
        limpaSessao(QString());
        return false;
    }

    if (!comecaComMarcador(resposta, m_ctx.sistema)) {
        // A reply opening with a digit is a refusal carrying its own message: "2\r\nSenha
        // inválida" gives "Senha inválida", and "2Bloqueado" with no line break gives "Bloqueado".
        // Anything else gets the generic message.
        if (!resposta.isEmpty() && resposta.at(0) >= QLatin1Char('0') && resposta.at(0) <= QLatin1Char('9')) {
            const qsizetype quebra = resposta.indexOf(kQuebraLinha);
            m_ctx.erro = quebra < 0 ? resposta.mid(1) : resposta.mid(quebra + kQuebraLinha.size());
        } else {
            m_ctx.erro = QStringLiteral("Login Incorreto!");
        }
        limpaSessao(QString());
        return false;
    }

    e.InternetOk = true;
    const Partes linhas = Partes::linhas(resposta);
    // Everything is read before anything is kept: a malformed reply leaves the session as it was.
    const qint32 sessao = inteiro32(linhas.exige(1));
    const QString usuario = linhas.exige(3);
    const QString ftpServidor = linhas.exige(4);
    const QString ftpUsuario = linhas.exige(5);
    const QString ftpSenha = linhas.exige(6);
    const QString escritorio = linhas.exige(7);
    const qint32 loginId = inteiro32(linhas.exige(8));
    const qint32 contador = inteiro32(linhas.exige(9));
    const QString logo = linhas.exige(10);
    const QString tpLogo = linhas.exige(13);
    const qint32 admin = inteiro32(linhas.exige(14));
    const QDate dataPortal = data(linhas.exige(11));
    const bool depuracao = linhas.exige(12) != QLatin1String("0");

    e.Dominio = dominio;
    e.Login = login;
    e.lngSessao = sessao;
    e.Usuario = usuario;
    e.FtpServidor = ftpServidor;
    e.FtpUsuario = ftpUsuario;
    e.FtpSenha = ftpSenha;
    e.Escritorio = escritorio;
    e.lngLogin_ID = loginId;
    e.lngID_Contador = contador;
    e.Logo = logo;
    e.TpLogo = tpLogo;
    e.lngAdmin = admin;
    e.DataPortal = dataPortal;
    if (depuracao)
        e.bDebug = true;

    // A portal date other than today's local date refuses the login; the fields read above stay in
    // memory, but nothing is written to settings and the ids are cleared.
    if (m_ctx.servicos.relogio.hoje() != e.DataPortal) {
        m_ctx.erro = kDataDivergente;
        limpaSessao(QString());
        return false;
    }

    grava(QStringLiteral("Sessao"), QString::number(e.lngSessao));
    grava(QStringLiteral("Dominio"), e.Dominio);
    grava(QStringLiteral("Login"), e.Login);
    grava(QStringLiteral("Login_ID"), QString::number(e.lngLogin_ID));
    grava(QStringLiteral("Admin"), QString::number(e.lngAdmin));
    grava(QStringLiteral("Escritorio_ID"), QString::number(e.lngID_Contador));
    grava(QStringLiteral("Escritorio"), e.Escritorio);
    grava(QStringLiteral("TLogin"), QString::number(vTLogin));
    grava(QStringLiteral("LastLog"), textoDataHora(m_ctx.servicos.relogio.agora()));
    e.TLoginSegundos = SegundosLogin(vTLogin);
    grava(QStringLiteral("Usuario"), e.Usuario);
    grava(QStringLiteral("Logo"), e.Logo);
    grava(QStringLiteral("TpLogo"), e.TpLogo);

    // The login only succeeds when a captura callback is set and returns true; otherwise the
    // session just written is cleared again.
    if (m_ctx.captura && m_ctx.captura()) {
        e.Autenticado = true;
        return true;
    }
    limpaSessao(QString());
    return false;
}

// Example: session 55 and login 7 give "printer/printer_login_conf_b.asp?s=55&l=7".
QString Sessao::caminhoConfirmacao(qint32 sessao, qint32 loginId)
{
    return QStringLiteral("printer/printer_login_conf_b.asp") + QStringLiteral("?s=") + QString::number(sessao)
        + QStringLiteral("&l=") + QString::number(loginId);
}

bool Sessao::ConfirmaLogin()
{
    EstadoSessao &e = m_ctx.estado;
    if (e.lngSessao == 0 || e.lngLogin_ID == 0) {
        e.Autenticado = false;
        return false;
    }
    try {
        const QString resposta = m_ctx.pede(caminhoConfirmacao(e.lngSessao, e.lngLogin_ID));
        const plataforma::FalhaHttp falha = m_ctx.falhaDoPedido();
        e.PortalInacessivel = falha.falhou();
        if (e.PortalInacessivel) {
            // the stored session stays: the portal never said it ended
            m_ctx.erro = semPortal(falha, QStringLiteral("A sessão guardada não pôde ser confirmada."));
            e.Autenticado = false;
            return false;
        }
        const Partes linhas = Partes::linhas(resposta);
        const QString linha0 = linhas.valor(0);
        // Unlike Autentica's prefix test, the first line must be exactly the system name.
        if (linhas.tem(0) && linha0 == m_ctx.sistema) {
            e.InternetOk = true;
            e.DataPortal = data(linhas.exige(1));
            if (m_ctx.servicos.relogio.hoje() == e.DataPortal) {
                e.FtpServidor = linhas.exige(2);
                e.FtpUsuario = linhas.exige(3);
                e.FtpSenha = linhas.exige(4);
                // In-memory and stored LastLog come from the same value; Logado reconfirms
                // whenever the stored one differs from memory, which is how another copy's
                // confirmation is noticed.
                e.LastLog = aoSegundo(m_ctx.servicos.relogio.agora());
                grava(QStringLiteral("LastLog"), textoDataHora(e.LastLog));
                // User, office and login lifetime come from settings, as an earlier Autentica
                // wrote them, not from this reply.
                e.Usuario = le(QStringLiteral("Usuario"));
                e.lngID_Contador = inteiro32(le(QStringLiteral("Escritorio_ID")));
                e.Escritorio = le(QStringLiteral("Escritorio"));
                e.TLogin = inteiro16(le(QStringLiteral("TLogin")));
                if (m_ctx.captura && m_ctx.captura()) {
                    e.Autenticado = true;
                    return true;
                }
                return false;
            }
            limpaSessao(QString());
            m_ctx.erro = kDataDivergente;
        } else if (linha0 == QLatin1String("0") || linha0 == QLatin1String("1") || linha0 == QLatin1String("2")
                   || linha0 == QLatin1String("3")) {
            m_ctx.erro = linhas.valor(1);
        } else if (e.bDebug) {
            plataforma::Caixa caixa;
            caixa.texto = QStringLiteral("Erro:") + kQuebraLinha.toString() + resposta;
            caixa.icone = plataforma::Icone::Nenhum;
            caixa.botoes = plataforma::Botoes::Ok;
            m_ctx.servicos.ui.mensagem(caixa);
        }
    } catch (const plataforma::ErroPrograma &) {
        // a reply that cannot be read counts as a failed confirmation
    }
    e.Autenticado = false;
    return false;
}

bool Sessao::Logado()
{
    EstadoSessao &e = m_ctx.estado;
    try {
        // A missing stored session reads as "0", so no stored and no in-memory session means not
        // logged in.
        const qint32 sessaoGravada = inteiro32(le(QStringLiteral("Sessao"), QStringLiteral("0")));
        if (sessaoGravada == 0 && e.lngSessao == 0)
            return false;
        // Example: memory holds 55 but settings hold 60 after another copy logged in. This copy
        // adopts 60 and its login id, confirms, and reports false this time; the next call sees
        // them equal.
        if (sessaoGravada != e.lngSessao) {
            // Another running copy logged in (or off): adopt its session.
            e.lngSessao = sessaoGravada;
            e.lngLogin_ID = inteiro32(le(QStringLiteral("Login_ID"), QStringLiteral("0")));
            ConfirmaLogin();
            return false;
        }
        // Another copy's confirmation rewrites the stored LastLog; a difference triggers a
        // reconfirmation, whose result becomes the answer through Autenticado.
        const QDateTime ultimo = dataHora(le(QStringLiteral("LastLog"), QStringLiteral("01/01/2000")));
        if (ultimo != e.LastLog)
            ConfirmaLogin();
        return e.Autenticado;
    } catch (const plataforma::ErroPrograma &) {
        return false;
    }
}

void Sessao::LogOff()
{
    EstadoSessao &e = m_ctx.estado;
    e.lngLogin_ID = 0;
    e.lngSessao = 0;
    // Storing "0" is what Logado reads as no session, for this and every other running copy.
    grava(QStringLiteral("Sessao"), QStringLiteral("0"));
    grava(QStringLiteral("Login_ID"), QStringLiteral("0"));
    e.Autenticado = false;
}

bool Sessao::RestauraSessao()
{
    EstadoSessao &e = m_ctx.estado;
    e.Dominio = le(QStringLiteral("Dominio"));
    e.Login = le(QStringLiteral("Login"));
    e.TLogin = inteiro16(le(QStringLiteral("TLogin")));
    e.lngAdmin = inteiro32(le(QStringLiteral("Admin")));
    e.LastLog = dataHora(le(QStringLiteral("LastLog")));
    e.TLoginSegundos = SegundosLogin(e.TLogin);
    // Expiry is checked before the stored ids are loaded, so an expired session leaves them
    // unchanged. For example, LastLog 10:00 with TLogin 1 gives 1800 seconds, so at 10:31 this
    // returns false.
    if (e.LastLog.addSecs(e.TLoginSegundos) < m_ctx.servicos.relogio.agora())
        return false;
    e.lngSessao = inteiro32(le(QStringLiteral("Sessao")));
    e.lngLogin_ID = inteiro32(le(QStringLiteral("Login_ID")));
    e.Escritorio = le(QStringLiteral("Escritorio"));
    e.lngID_Contador = inteiro32(le(QStringLiteral("Escritorio_ID")));
    e.TLogin = inteiro16(le(QStringLiteral("TLogin")));
    e.Usuario = le(QStringLiteral("Usuario"));
    e.Logo = le(QStringLiteral("Logo"));
    e.TpLogo = le(QStringLiteral("TpLogo"));
    return ConfirmaLogin();
}

QByteArray Sessao::PedidoDaRestauracao(const plataforma::SettingsStore &config, const plataforma::Clock &relogio)
{
    // The same reads and conversions as RestauraSessao and ConfirmaLogin, in the same order: a
    // value that would stop them stops this too.
    const auto valor = [&config](const QString &chave) { return config.le(kSecaoSessao, chave); };
    try {
        const qint16 tLogin = inteiro16(valor(QStringLiteral("TLogin")));
        // Admin and Escritorio_ID are converted only so that a value RestauraSessao would throw on
        // also gives an empty result here.
        inteiro32(valor(QStringLiteral("Admin")));
        const QDateTime ultimo = dataHora(valor(QStringLiteral("LastLog")));
        if (ultimo.addSecs(SegundosLogin(tLogin)) < relogio.agora())
            return {};
        const qint32 sessao = inteiro32(valor(QStringLiteral("Sessao")));
        const qint32 loginId = inteiro32(valor(QStringLiteral("Login_ID")));
        inteiro32(valor(QStringLiteral("Escritorio_ID")));
        // ConfirmaLogin sends nothing with a zero id, so neither does this.
        if (sessao == 0 || loginId == 0)
            return {};
        // Built from the configured base address and the same confirmation path, converted by
        // paraAnsi as classURL does before its HTTP call.
        return plataforma::paraAnsi(URLBase(config) + caminhoConfirmacao(sessao, loginId));
    } catch (const plataforma::ErroPrograma &) {
        return {};
    }
}

} // namespace portal
