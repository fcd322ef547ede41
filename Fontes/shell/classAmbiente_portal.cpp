// The environment object's portal operations: session, directory and status services, each
// forwarded to its class under portal/ working on this object's session values.
#include "shell/classAmbiente.h"

#include "platform/ErrorCodes.h"
#include "portal/Diretorio.h"
#include "portal/Sessao.h"
#include "portal/StatusPortal.h"

// Bundles the URL client, the shared context and the three portal services. Members are built in
// declaration order: contexto is built from url, and sessao, diretorio and status from contexto,
// so moving a field above the one it uses would hand it an object not yet constructed.
class ServicosPortal {
public:
    // The context holds this environment and its error text, so every service reads the session
    // values and leaves its failure in Erro(). The callback lets a login capture the document
    // through Captura with an empty identifier.
    ServicosPortal(classAmbiente &ambiente, QString &erro)
        : url(ambiente.servicos().http),
          contexto{ambiente, erro, ambiente.servicos(), url, ambiente.Sistema(), ambiente.PathUser(),
                   [&ambiente] { return ambiente.Captura(QString()); }},
          sessao(contexto), diretorio(contexto), status(contexto)
    {
    }

    classURL url;
    portal::ContextoPortal contexto;
    portal::Sessao sessao;
    portal::Diretorio diretorio;
    portal::StatusPortal status;
};

namespace {

// Created on first use: the program folder and the services are fixed by then.
ServicosPortal &portalDe(std::shared_ptr<ServicosPortal> &portal, classAmbiente &ambiente, QString &erro)
{
    // Built once, on the first portal call. Later calls reuse it, so the error text bound at that
    // point stays the environment's m_erro.
    if (!portal)
        portal = std::make_shared<ServicosPortal>(ambiente, erro);
    return *portal;
}

} // namespace

bool classAmbiente::Autentica(const QString &pDominio, const QString &pLogin, const QString &pSenha, int vTLogin)
{
    return portalDe(m_portal, *this, m_erro).sessao.Autentica(pDominio, pLogin, pSenha, vTLogin);
}

plataforma::FalhaHttp classAmbiente::FalhaDoPortal()
{
    return portalDe(m_portal, *this, m_erro).contexto.falhaDoPedido();
}

bool classAmbiente::Logado()
{
    return portalDe(m_portal, *this, m_erro).sessao.Logado();
}

void classAmbiente::LogOff()
{
    portalDe(m_portal, *this, m_erro).sessao.LogOff();
}

// Only ErroPrograma is turned into "no session". With Autenticado cleared, start-up goes on to the
// login window; other exceptions pass through.
bool classAmbiente::RestauraSessao()
{
    try {
        return portalDe(m_portal, *this, m_erro).sessao.RestauraSessao();
    } catch (const plataforma::ErroPrograma &) {
        // nothing stored yet, or a value that does not convert: no session
        Autenticado = false;
        return false;
    }
}

bool classAmbiente::Sincroniza(bool &pAtualiza, bool pCarteiras, const QString &pUsuario)
{
    return portalDe(m_portal, *this, m_erro).diretorio.Sincroniza(pAtualiza, pCarteiras, pUsuario);
}

// These three read the Tabelas left by the last Sincroniza. They send no request and do not create
// the portal services, which lets them stay const.
QList<portal::LinhaTabela> classAmbiente::Carteiras() const
{
    return Tabelas.carteiras;
}

QList<portal::LinhaTabela> classAmbiente::Clientes(qint64 vCarteira) const
{
    return portal::Diretorio::clientesDe(Tabelas, vCarteira);
}

QList<portal::LinhaTabela> classAmbiente::Usuarios() const
{
    return Tabelas.usuarios;
}

bool classAmbiente::Internet()
{
    return portalDe(m_portal, *this, m_erro).status.Internet();
}

bool classAmbiente::AtualizaEspaco()
{
    return portalDe(m_portal, *this, m_erro).status.AtualizaEspaco();
}

bool classAmbiente::Dica()
{
    return portalDe(m_portal, *this, m_erro).status.Dica();
}

QString classAmbiente::LogoEscritorio(const QString &pCaminho, bool pAtualiza)
{
    return portalDe(m_portal, *this, m_erro).status.LogoEscritorio(pCaminho, pAtualiza);
}

// Both addresses come straight from the configuration, without the portal services.
QString classAmbiente::URLBase() const
{
    return portal::URLBase(m_servicos.config);
}

QString classAmbiente::URLBaseSite() const
{
    return portal::URLBaseSite(m_servicos.config);
}
