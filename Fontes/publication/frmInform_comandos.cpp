// The publication dialog's commands: confirmation (send now or queue), "Gerar PDF", the toolbar.
#include "publication/frmInform.h"

#include "publication/frmInform_arquivos.h"
#include "publication/frmInform_destinatarios.h"
#include "shell/ModFuncs.h"
#include "shell/classAmbiente.h"

#include <QCheckBox>

using publicacao::ConfirmacaoInform;

void frmInform::suConfirmar(ConfirmacaoInform::Modo modo)
{
    // Everything runs as one guarded step, so a failure in the confirmation is reported and the
    // dialog stays open.
    passo("suConfirmar", [&] {
        ConfirmacaoInform::Pedido pedido;
        pedido.modo = modo;
        pedido.marcados = m_arquivos->marcados();
        // The first file of the list, or the environment's file while the list is empty.
        pedido.arquivoCapturado = m_arquivos->primeiro(m_ambiente.arquivo());
        pedido.emailTodos = m_destinatarios->controles().chkEmailTodos->isChecked();
        pedido.shutDown = ShutDown;
        pedido.fecharAoEnviar = c.chkCloseOnEnd->isChecked();
        pedido.fazerLogoff = logoffEscolhido() == 1;
        // Files sent by earlier confirmations in this dialog go along, and the new ones are
        // appended after the call, so the list only grows.
        pedido.jaEnviados = m_enviados;

        ConfirmacaoInform::Acoes acoes;
        acoes.transferencia = [this] { m_janelas.transferencia(*this); };
        acoes.enfileirar = m_janelas.enfileirar;
        acoes.encerrar = m_janelas.encerrar;
        const ConfirmacaoInform::Resultado r = ConfirmacaoInform(m_ambiente, acoes).suConfirmar(pedido);
        m_enviados << r.enviados;
        // Only a queue closes the dialog here; accept passes through done and its close check.
        if (r.enfileirou)
            accept();
    });
}

void frmInform::cmdEnviar_Click()
{
    // Cleared first, so a control named by an earlier failed check does not take the focus.
    m_ambiente.ControleValidacao.clear();
    suConfirmar(ConfirmacaoInform::Modo::EnviarAgora);
    if (m_ambiente.ControleValidacao.isEmpty())
        return;
    // the control the failed check names gets the focus; a failure to focus is ignored
    try {
        // The name is matched against object names, which MontaControles sets on each control.
        if (QWidget *alvo = findChild<QWidget *>(m_ambiente.ControleValidacao))
            alvo->setFocus();
    } catch (...) {
    }
}

void frmInform::cmdGerar_Click()
{
    passo("cmdGerar_Click", [&] { m_funcs.SalvarComo(m_ambiente, QString()); });
}

void frmInform::tbEnviar_ButtonClick(const QString &chave)
{
    // Keys not listed are ignored.
    if (chave == QLatin1String("keyEnviar"))
        suConfirmar(ConfirmacaoInform::Modo::EnviarAgora);
    else if (chave == QLatin1String("keyMultiplo"))
        suConfirmar(ConfirmacaoInform::Modo::Fila);
    else if (chave == QLatin1String("keySalvar"))
        cmdGerar_Click();
    else if (chave == QLatin1String("keyCancelar"))
        suCancelar();
}
