/*
 * Sorts a command line into a mode and, for the two desktop modes, drives one run. Executa creates
 * the environment object without a document, makes sure a session exists through the login window,
 * then opens the history window or the multiple-send window and returns once it closes. Every step
 * goes through ModFuncs::Passo under the module name "Partida", so a failing step is reported and
 * the following steps still run. m_ambiente exists only after Executa and lives as long as the
 * Partida.
 */
#include "shell/Partida.h"

#include "history/frmConsulta.h"
#include "platform/ErrorCodes.h"
#include "portal/frmLogin.h"
#include "shell/ModFuncs.h"
#include "shell/classAmbiente.h"
#include "transfer/frmMultiplos.h"

namespace {

const QString kModulo = QStringLiteral("Partida");

} // namespace

Partida::Modo Partida::modo(const QString &linhaComando)
{
    const QString opcao = linhaComando.trimmed();
    // Only an exact match after trimming picks a desktop mode: "--historico x" or "--HISTORICO"
    // counts as a document.
    if (opcao == QLatin1String("--historico"))
        return Modo::Historico;
    if (opcao == QLatin1String("--fila"))
        return Modo::Fila;
    return Modo::Documento;
}

QString Partida::documento(const QString &linhaComando)
{
    const QString caminho = linhaComando.trimmed();
    // For "-p C:\doc.prn", mid(3) gives "C:\doc.prn". A line without a leading '-' comes back only
    // trimmed, and so does "-p", which is shorter than three characters.
    return caminho.startsWith(QLatin1Char('-')) && caminho.size() >= 3 ? caminho.mid(3).trimmed() : caminho;
}

Partida::Partida(plataforma::Servicos &servicos, ModFuncs &funcs, Janelas janelas)
    : m_servicos(servicos), m_funcs(funcs), m_janelas(std::move(janelas))
{
    // An opener the caller left empty falls back to a modal exec(), so every opener is callable
    // from here on.
    if (!m_janelas.login)
        m_janelas.login = [](frmLogin &janela) { janela.exec(); };
    if (!m_janelas.consulta)
        m_janelas.consulta = [](frmConsulta &janela) { janela.exec(); };
    if (!m_janelas.fila)
        m_janelas.fila = [](frmMultiplos &janela) { janela.exec(); };
}

Partida::~Partida() = default;

bool Partida::passo(const char *procedimento, const std::function<void()> &acao)
{
    return m_funcs.Passo(kModulo, QString::fromLatin1(procedimento), acao);
}

bool Partida::Logado()
{
    const char *const proc = "Logado";
    bool logado = false;
    // A check that throws is reported and leaves logado false, which leads on to the login window.
    passo(proc, [&] { logado = m_ambiente->Logado(); });
    if (logado)
        return true;
    passo(proc, [&] {
        frmLogin janela(*m_ambiente, m_funcs, m_modoDebug);
        m_janelas.login(janela);
    });
    // The session is read again after the window closes, because the window itself returns no
    // result.
    passo(proc, [&] { logado = m_ambiente->Logado(); });
    return logado;
}

bool Partida::Executa(Modo modo)
{
    if (modo == Modo::Documento)
        return false;
    const char *const proc = "Executa";
    if (!passo(proc, [&] {
            // If creating or starting the environment fails, Executa stops before any login or
            // window.
            m_ambiente = std::make_unique<classAmbiente>(m_servicos);
            m_ambiente->IniciaSemDocumento();
        }))
        return false;
    // The user who cancels the login has already answered "Deseja realmente sair?".
    if (!Logado())
        return false;

    if (modo == Modo::Historico) {
        std::unique_ptr<frmConsulta> janela;
        // The window is built before Consulta_Iniciar. If building it failed, the next-but-one
        // step throws ObjetoNaoDefinido so the missing window is reported, and Consulta_Finalizar
        // still runs.
        passo(proc, [&] { janela = std::make_unique<frmConsulta>(*m_ambiente, m_funcs); });
        passo(proc, [&] { m_ambiente->Consulta_Iniciar(); });
        passo(proc, [&] {
            if (!janela)
                throw plataforma::ErroPrograma(plataforma::CodigoErro::ObjetoNaoDefinido);
            m_janelas.consulta(*janela);
        });
        passo(proc, [&] { m_ambiente->Consulta_Finalizar(); });
    } else {
        passo(proc, [&] {
            frmMultiplos janela(*m_ambiente, m_funcs);
            m_janelas.fila(janela);
        });
    }
    // A step that failed inside a window does not change the result: false comes only from the
    // document mode, a failed set-up or a login that was not made.
    return true;
}
