/*
 * Runs the publication confirmation in two passes over the checked files. The first pass loads
 * each file into the environment's publication record and validates it, and stops at the first
 * failure. The second pass loads and validates each file again, asks before resending a file this
 * dialog already sent, and then either calls the transfer action and reads the environment's
 * Enviado, or waits and queues the file through the environment's file list. A RestauraArquivo
 * guard puts the captured file back into the environment however suConfirmar ends.
 */
#include "publication/ConfirmacaoInform.h"

#include "shell/classAmbiente.h"

namespace publicacao {

namespace {

// Characters that would cut the portal's query apart.
QString limpa(QString texto)
{
    // Each of the four characters becomes "_", so "A&B 'x'" turns into "A_B _x_".
    for (const QChar c : {QLatin1Char('\''), QLatin1Char('"'), QLatin1Char('#'), QLatin1Char('&')})
        texto.replace(c, QLatin1Char('_'));
    return texto;
}

// Puts the environment's current file back when the confirmation ends, however it ends.
class RestauraArquivo {
public:
    RestauraArquivo(classAmbiente &ambiente, QString arquivo) : m_ambiente(ambiente), m_arquivo(std::move(arquivo)) {}
    // Runs on a normal return and while an exception unwinds, so the environment's file is set
    // back in both cases; copying is deleted so that only one guard restores it.
    ~RestauraArquivo() { m_ambiente.setArquivo(m_arquivo); }
    RestauraArquivo(const RestauraArquivo &) = delete;
    RestauraArquivo &operator=(const RestauraArquivo &) = delete;

private:
    classAmbiente &m_ambiente;
    QString m_arquivo;
};

} // namespace

ConfirmacaoInform::ConfirmacaoInform(classAmbiente &ambiente, Acoes acoes)
    : m_ambiente(ambiente), m_acoes(std::move(acoes))
{
}

void ConfirmacaoInform::mostra(const QString &texto, bool aviso, const QString &titulo)
{
    plataforma::Caixa caixa;
    caixa.texto = texto;
    caixa.titulo = titulo;
    caixa.icone = aviso ? plataforma::Icone::Exclamacao : plataforma::Icone::Informacao;
    m_ambiente.servicos().ui.mensagem(caixa);
}

void ConfirmacaoInform::preenche(const DadosArquivo &dados)
{
    classAmbiente &a = m_ambiente;
    classEnviar &e = a.Enviar;
    // The record works on the environment's current file, so it is switched to this entry; the
    // guard in suConfirmar undoes the switch.
    a.setArquivo(dados.Arquivo);
    a.UsuariosId.clear();
    // Try clears the record's message and client list, so clients and errors left by the previous
    // file do not carry over.
    e.Try();
    for (const qint32 cliente : dados.ClientesMarcados) {
        // Zero and negative ids are skipped; AddCliente throws once the list already holds the
        // qint16 maximum.
        if (cliente > 0)
            e.AddCliente(cliente);
    }
    a.pasta = CaminhoPasta(dados, a.ControleValidacao);
    // Cleaned here, then cut to 100 characters by setDescricao.
    e.setDescricao(limpa(dados.Descricao));
    e.setAtivacao(dados.Ativacao);
    e.setExpiracao(dados.Expiracao);
    e.setObservacao(limpa(dados.Observacao));
    e.setParametro1(dados.Parametro[0]);
    e.setParametro2(dados.Parametro[1]);
    e.setParametro3(dados.Parametro[2]);
    e.setParametro4(dados.Parametro[3]);
    e.setParametro5(dados.Parametro[4]);
    // Type 2 reads as "D" in the record; because it is not 0, Validar clears the due date and the
    // amount.
    e.setTipoArquivo(2);
}

bool ConfirmacaoInform::valida(const DadosArquivo &dados)
{
    classEnviar &e = m_ambiente.Enviar;
    e.Validar(NomeNaLista(dados.Arquivo));
    QString mensagem;
    if (!e.Validado() && e.Catch(mensagem)) {
        mostra(mensagem, true, m_ambiente.Sistema());
        return false;
    }
    return true;
}

void ConfirmacaoInform::gravaFechar(qint16 shutDown)
{
    m_ambiente.servicos().config.grava(QStringLiteral("Config"), QStringLiteral("CloseOnEnd"),
                                       QString::number(shutDown));
}

bool ConfirmacaoInform::reenvia(const DadosArquivo &dados)
{
    plataforma::Caixa caixa;
    caixa.texto = QStringLiteral("O arquivo ") + NomeNaLista(dados.Arquivo)
        + QStringLiteral(" já foi enviado!\r\nDeseja enviá-lo novamente?");
    caixa.titulo = m_ambiente.Sistema();
    caixa.icone = plataforma::Icone::Pergunta;
    caixa.botoes = plataforma::Botoes::SimNao;
    caixa.padrao = plataforma::Resposta::Nao;
    return m_ambiente.servicos().ui.mensagem(caixa) == plataforma::Resposta::Sim;
}

ConfirmacaoInform::Resultado ConfirmacaoInform::suConfirmar(const Pedido &pedido)
{
    classAmbiente &a = m_ambiente;
    // Built first, so its destructor restores the file after everything else in this method,
    // including the early returns.
    const RestauraArquivo restaura(a, pedido.arquivoCapturado);
    Resultado r;

    // Nothing is sent unless every checked file passes.
    for (const DadosArquivo *dados : pedido.marcados) {
        // For example, with three files where the second fails: the first writes CloseOnEnd, the
        // second shows its message and an empty Resultado is returned, and the third is never
        // checked.
        preenche(*dados);
        if (!valida(*dados))
            return r;
        gravaFechar(pedido.shutDown);
    }

    bool ultimoEnviado = false;
    for (const DadosArquivo *dados : pedido.marcados) {
        // Reset for each file, so only the last file processed decides whether the program ends.
        ultimoEnviado = false;
        preenche(*dados);
        a.UsuariosId = UsuariosId(*dados);
        a.Email = pedido.emailTodos ? QStringLiteral("S") : QStringLiteral("N");
        if (pedido.emailTodos)
            a.Enviar.Avisar(true);
        // A failure here stops the remaining files; the files already sent stay in the result.
        if (!valida(*dados))
            break;
        // the dialog stays filled in after a send: a second "Confirmar" would publish it twice
        if (pedido.jaEnviados.contains(dados->Arquivo) && !reenvia(*dados))
            continue;
        // A file declined as a resend skips this branch and gravaFechar, and leaves ultimoEnviado
        // false.
        if (pedido.modo == Modo::EnviarAgora) {
            if (m_acoes.transferencia)
                m_acoes.transferencia();
            ultimoEnviado = a.Enviado();
            if (ultimoEnviado)
                r.enviados << dados->Arquivo;
        } else {
            plataforma::UiServices &ui = a.servicos().ui;
            ui.cursorOcupado(true);
            ui.espera(2500);
            ui.cursorOcupado(false);
            // The queue works on the environment's file list: it holds this one file.
            a.LimpaListaArquivos();
            // The list is cleared first, so the queue action sees only this file.
            a.AddListaArquivos(dados->Arquivo);
            // A missing queue action counts as not queued.
            if (m_acoes.enfileirar && m_acoes.enfileirar()) {
                r.enfileirou = true;
                mostra(QStringLiteral("A Impressão foi adicionada a fila de Multiplos envios com sucesso!"), false,
                       a.Sistema());
            }
        }
        gravaFechar(pedido.shutDown);
    }

    // The last checked file must have been sent: if it was declined as a resend, nothing closes
    // even when earlier files went out.
    if (ultimoEnviado && pedido.fecharAoEnviar) {
        if (pedido.fazerLogoff)
            a.LogOff();
        // Ends at once: no window closes one by one and the environment object is not released.
        if (m_acoes.encerrar)
            m_acoes.encerrar();
        return r;
    }
    // With no checked file both loops do nothing and only this message appears, with a fixed title
    // instead of Sistema().
    if (pedido.marcados.isEmpty())
        mostra(QStringLiteral("Você deve selecionar algum arquivo para o envio!"), false,
               QStringLiteral("Vorlin Printer"));
    return r;
}

} // namespace publicacao
