// The main window's commands for the captured document.
#include "shell/frmMain.h"

#include "platform/ErrorCodes.h"
#include "platform/Folders.h"
#include "history/frmConsulta.h"
#include "publication/frmInform.h"
#include "shell/ModFuncs.h"
#include "shell/classAmbiente.h"
#include "shell/frmMain_textos.h"
#include "transfer/PublicaArquivo.h"

#include <QCheckBox>
#include <QLabel>
#include <memory>

using plataforma::CodigoErro;
using plataforma::ErroPrograma;

using namespace frmMainTextos;

// Every command returns at once while Ativo is false: before the load ends, after Cancelar, and
// after unload.
void frmMain::suSalvarLocal()
{
    if (!Ativo)
        return;
    passo("suSalvarLocal", [&] { m_funcs.SalvarComo(amb(), amb().Titulo()); });
}

void frmMain::suVizualisar()
{
    if (!Ativo)
        return;
    const char *const proc = "suVizualisar";
    plataforma::FileService &fso = m_servicos.fso;
    // Each step below runs in its own passo, so a failure is reported and the next step still
    // runs.
    const QString pasta = m_pastaPrograma + QStringLiteral("temp") + plataforma::separador();

    passo(proc, [&] {
        if (!fso.pastaExiste(pasta) && !fso.criaPasta(pasta))
            throw ErroPrograma(CodigoErro::CaminhoNaoEncontrado);
    });

    QString alvo;
    // With a title, the name is title plus "." plus Tipo, so title "Contrato" and Tipo "pdf" give
    // "temp/Contrato.pdf" on every view. Without a title, numbers are tried from 0: if
    // fileVRP0.pdf and fileVRP1.pdf exist, fileVRP2.pdf is used.
    passo(proc, [&] {
        const QString titulo = amb().Titulo();
        if (!titulo.isEmpty()) {
            alvo = pasta + titulo;
            if (!amb().Tipo().isEmpty())
                alvo += QLatin1Char('.') + amb().Tipo();
            return;
        }
        // every view leaves its copy behind: the first free number wins
        for (qint64 n = 0;; ++n) {
            alvo = pasta + QStringLiteral("fileVRP") + QString::number(n) + QStringLiteral(".pdf");
            if (!fso.arquivoExiste(alvo))
                break;
        }
    });

    passo(proc, [&] {
        const QString origem = amb().arquivo();
        if (!fso.arquivoExiste(origem))
            throw ErroPrograma(CodigoErro::ArquivoNaoEncontrado);
        if (!fso.copiaArquivo(origem, alvo, true))
            throw ErroPrograma(CodigoErro::PermissaoNegada);
    });

    passo(proc, [&] {
        if (m_servicos.ui.abreDocumento(alvo))
            return;
        // the copy is there: what is missing is a program to show it
        if (!fso.arquivoExiste(alvo))
            throw ErroPrograma(CodigoErro::ArquivoNaoEncontrado);
        m_funcs.AvisaSemPrograma(amb().Sistema(), alvo);
    });
}

// Only the flags change here; the window closes at the next exit check, when Sair sees
// FecharAgora. Clearing Ativo stops any other command in the meantime.
void frmMain::suFechar()
{
    if (!Ativo)
        return;
    FecharAgora = true;
    Ativo = false;
}

void frmMain::suEnviar()
{
    if (!Ativo)
        return;
    const char *const proc = "suEnviar";

    // Asked only when the document was already sent or queued, e.g. "Este arquivo já foi enviado e
    // enfileirado." when both hold. Only an explicit "Não" stops; the default is "Sim".
    bool segue = true;
    passo(proc, [&] {
        const classAmbiente &a = amb();
        if (!a.Enviado() && !a.Enfileirado())
            return;
        QString estado;
        if (a.Enviado())
            estado = QStringLiteral("enviado");
        if (a.Enfileirado())
            estado = a.Enviado() ? estado + QStringLiteral(" e enfileirado") : QStringLiteral("enfileirado");
        plataforma::Caixa caixa;
        caixa.texto = QStringLiteral("Este arquivo já foi ") + estado + QStringLiteral(".") + kNovaLinha
            + QStringLiteral("Deseja entrar na tela de envio novamente?");
        caixa.titulo = a.Sistema();
        caixa.icone = plataforma::Icone::Pergunta;
        caixa.botoes = plataforma::Botoes::SimNao;
        caixa.padrao = plataforma::Resposta::Sim;
        segue = m_servicos.ui.mensagem(caixa) != plataforma::Resposta::Nao;
    });
    if (!segue)
        return;

    // The storage check: the hint area says what is going on while the portal answers.
    bool disponivel = false;
    passo(proc, [&] {
        MostraVerificandoEspaco();
        repaint();
    });
    passo(proc, [&] { m_servicos.ui.espera(700); });
    // fuTextoEspaco sets disponivel as it builds the text. The waits around it keep each hint on
    // screen long enough to read.
    passo(proc, [&] { Ajuda[10].texto = fuTextoEspaco(disponivel); });
    passo(proc, [&] {
        MostraAjuda(10);
        repaint();
    });
    passo(proc, [&] { m_servicos.ui.espera(800); });

    // Not enough room for the document: the notice is shown and the dialog is skipped, except in
    // debug mode.
    bool encerra = false;
    passo(proc, [&] {
        if (disponivel)
            return;
        avisa(transferencia::textoEspacoExcedido(), plataforma::Icone::Informacao);
        // In debug mode the dialog opens all the same.
        encerra = !ModoDebug;
    });
    if (encerra)
        return;

    std::unique_ptr<frmInform> dialogo;
    // The log-off box goes into the dialog as 1 or 0 and is read back, so a change made there
    // reaches Form_Unload.
    passo(proc, [&] {
        dialogo = std::make_unique<frmInform>(amb(), m_funcs, this);
        dialogo->LogOff = c.chkLogOff->isChecked() ? 1 : 0;
        m_janelas.publicacao(*dialogo);
        c.chkLogOff->setChecked(dialogo->LogOff == 1);
    });
    passo(proc, [&] {
        if (!dialogo)
            return;
        // A ShutDown request sets FecharAgora and skips the hint update. The exit check does the
        // closing.
        if (dialogo->ShutDown != 0) {
            // the exit check closes the window within 3 seconds
            FecharAgora = true;
            return;
        }
        const classAmbiente &a = amb();
        if (a.Enviado())
            Ajuda[1].texto = QStringLiteral("Este arquivo já foi enviado!");
        else if (a.Enfileirado())
            Ajuda[1].texto = QStringLiteral("Este arquivo já foi enviado para fila!");
    });
    passo(proc, [&] { dialogo.reset(); });
}

void frmMain::suRelatorio()
{
    if (!Ativo)
        return;
    const char *const proc = "suRelatorio";
    std::unique_ptr<frmConsulta> janela;
    // The query object exists only between Consulta_Iniciar and Consulta_Finalizar. Each step is
    // separate, so Consulta_Finalizar runs even when the window failed to open.
    passo(proc, [&] { janela = std::make_unique<frmConsulta>(amb(), m_funcs, this); });
    passo(proc, [&] { amb().Consulta_Iniciar(); });
    passo(proc, [&] {
        if (!janela)
            throw ErroPrograma(CodigoErro::ObjetoNaoDefinido);
        m_janelas.consulta(*janela);
    });
    passo(proc, [&] { amb().Consulta_Finalizar(); });
    passo(proc, [&] { janela.reset(); });
}

void frmMain::avisa(const QString &texto, plataforma::Icone icone)
{
    m_servicos.ui.mensagem({texto, amb().Sistema(), icone});
}

void frmMain::cmdEnviar_Click()
{
    // A failure here must not end the program: it is reported like any other step.
    passo("cmdEnviar_Click", [&] {
        bool atualiza = false;
        // With pCarteiras true the directory is refreshed before the dialog opens. If the refresh
        // fails, the message is shown and the dialog does not open.
        if (!amb().Sincroniza(atualiza, true)) {
            // a portal that could not be reached is a warning; its own refusals stay a notice
            const bool semPortal = amb().FalhaDoPortal().falhou();
            avisa(amb().Erro(), semPortal ? plataforma::Icone::Exclamacao : plataforma::Icone::Informacao);
            return;
        }
        suEnviar();
    });
}

void frmMain::cmdSalvaEnvia_Click()
{
    // The send runs whatever the save did; SalvarComo gives nothing back here.
    suSalvarLocal();
    suEnviar();
}

void frmMain::cmdConsulta_Click()
{
    // The program does not wait for the browser. When none can be started the user gets the
    // address to open by hand, and the window goes on.
    passo("cmdConsulta_Click", [&] {
        const classAmbiente &a = amb();
        // With lngID_Contador 12 and lngAdmin 3, this is URLBase() +
        // "printer/relatorio.asp?asp_contador=12&asp_id_admin=3".
        const QString endereco = a.URLBase() + QStringLiteral("printer/relatorio.asp?asp_contador=")
            + QString::number(a.lngID_Contador) + QStringLiteral("&asp_id_admin=") + QString::number(a.lngAdmin);
        if (!m_servicos.ui.abreEndereco(endereco))
            m_funcs.AvisaSemNavegador(a.Sistema(), endereco);
    });
}

// A key not listed here does nothing.
void frmMain::tbBotoes_ButtonClick(const QString &chave)
{
    if (chave == QLatin1String("keySalvar")) {
        suSalvarLocal();
    } else if (chave == QLatin1String("keyEnviar")) {
        suEnviar();
    } else if (chave == QLatin1String("keySalvaEnvia")) {
        suSalvarLocal();
        suEnviar();
    } else if (chave == QLatin1String("keyVizualizar")) {
        suVizualisar();
    } else if (chave == QLatin1String("keyRelatorio")) {
        suRelatorio();
    } else if (chave == QLatin1String("keyCancelar")) {
        suFechar();
    }
}
