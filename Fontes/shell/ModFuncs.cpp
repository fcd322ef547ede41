// Program-wide helpers of the windows: special folder, button style, error reporter, save flow.
#include "shell/ModFuncs.h"

#include "platform/ErrorCodes.h"
#include "platform/Folders.h"
#include "shell/ErroLog.h"
#include "shell/classAmbiente.h"

#include <QDir>
#include <QFileInfo>

using plataforma::Botoes;
using plataforma::Caixa;
using plataforma::Icone;
using plataforma::Resposta;

// Only a reference is kept, so the services must outlive this object: every message box, file call
// and clock read below goes through them.
ModFuncs::ModFuncs(plataforma::Servicos &servicos) : m_servicos(servicos) {}

QString ModFuncs::PastaEspecial()
{
    return plataforma::pastaDadosUsuario();
}

bool ModFuncs::AcertaCor()
{
    // The toolbar variants stay hidden on every colour scheme; nothing is read or written.
    Passo(QStringLiteral("ModFuncs"), QStringLiteral("AcertaCor"), [] {});
    return false;
}

void ModFuncs::TrataErro(int codigo, const QString &modulo, const QString &procedimento)
{
    // Any failure in here ends the report quietly; what was done stays done.
    try {
        // The box is shown before the log entry is written. If showing the box throws, the catch
        // below also skips the log. If writing the log throws, the user has still seen the box.
        const QString descricao = plataforma::descricaoErro(codigo);
        Caixa caixa;
        caixa.titulo = QStringLiteral("Mensagem de ERRO do sistema!");
        caixa.icone = Icone::Erro;
        caixa.botoes = Botoes::Ok;
        caixa.padrao = Resposta::Ok;
        caixa.direitaParaEsquerda = true;
        // The lines are joined with CRLF. For code 53, module "Partida" and procedure "Executa",
        // the last two lines read "Partida - Executa" and "53 - " followed by the description.
        caixa.texto = QStringList{
            QStringLiteral("ERRO"),
            QStringLiteral("Se este erro persistir informe o Administrador do sistema!"),
            QStringLiteral("NoMessage: ") + QStringLiteral("Falso"),
            QStringLiteral("IsExe: ") + QStringLiteral("Verdadeiro"),
            modulo + QStringLiteral(" - ") + procedimento,
            QString::number(codigo) + QStringLiteral(" - ") + descricao,
        }.join(QStringLiteral("\r\n"));
        m_servicos.ui.mensagem(caixa);

        ErroLog::Relato relato;
        relato.codigo = codigo;
        relato.descricao = descricao;
        relato.executavel = plataforma::nomeExecutavel();
        relato.modulo = modulo;
        relato.procedimento = procedimento;
        relato.quando = m_servicos.relogio.agora();
        ErroLog(m_servicos.fso).grava(PastaEspecial(), relato);
    } catch (...) {
    }
}

void ModFuncs::SalvarComo(classAmbiente &ambiente, const QString &nomeProposto)
{
    auto &ui = m_servicos.ui;
    // Every box in the save flow carries the system name as its title. Yes/no questions default to
    // Sim and others to Ok, and the user's answer is returned.
    const auto mostra = [&](const QString &texto, Icone icone, Botoes botoes) {
        Caixa caixa;
        caixa.texto = texto;
        caixa.titulo = ambiente.Sistema();
        caixa.icone = icone;
        caixa.botoes = botoes;
        caixa.padrao = botoes == Botoes::SimNao ? Resposta::Sim : Resposta::Ok;
        return ui.mensagem(caixa);
    };

    try {
        // Each continue reopens the dialog with the same proposal and folder. The loop ends only
        // by a return or by the cancel exception.
        for (;;) {
            plataforma::DialogoSalvar dialogo;
            dialogo.titulo = ambiente.Sistema() + QStringLiteral(" - Salvar PDF gerado como");
            dialogo.filtro = QStringLiteral("Arquivos Adobe PDF|*.pdf");
            // without a proposal of the caller's, the document's own name, in the user's documents
            dialogo.nomeProposto = nomeProposto.isEmpty() ? plataforma::nomeArquivo(ambiente.arquivo()) : nomeProposto;
            dialogo.pasta = plataforma::pastaDocumentos();
            const plataforma::ResultadoSalvar escolha = ui.salvarArquivo(dialogo);
            // Cancelling the dialog is thrown rather than returned, so that it ends in the
            // "Operação cancelada" box below.
            if (escolha.cancelado)
                throw plataforma::ErroPrograma(plataforma::CodigoErro::DialogoCancelado);

            // The path is used exactly as the dialog gives it: no extension is added.
            const QString caminho = escolha.caminho;
            // With an empty path, Não to "really cancel?" reopens the dialog, and Sim ends the
            // flow without saving and without any further box.
            if (caminho.isEmpty()) {
                if (mostra(QStringLiteral("Não foi informado um nome para o arquivo!\r\nDeseja realmente cancelar?"),
                           Icone::Pergunta, Botoes::SimNao) == Resposta::Nao)
                    continue;
                return;
            }
            // With Sim to replacing, the flow falls through to the save with overwrite on. With
            // Não, the user is asked for another name: Sim reopens the dialog and Não ends the
            // flow.
            if (m_servicos.fso.arquivoExiste(caminho)
                && mostra(QStringLiteral("O Arquivo indicado já existe.\r\nDeseja substituí-lo?"),
                          Icone::Pergunta, Botoes::SimNao) == Resposta::Nao) {
                if (mostra(QStringLiteral("Deseja salvar o arquivo com outro nome?"),
                           Icone::Pergunta, Botoes::SimNao) == Resposta::Sim)
                    continue;
                return;
            }
            // On success SalvarPDF marks the document as saved, which DeveGuardar reads when
            // deciding whether to set the file aside. A false return is always shown as a
            // permission error.
            if (ambiente.SalvarPDF(caminho, true))
                mostra(QStringLiteral("Arquivo Salvo com Sucesso!"), Icone::Informacao, Botoes::Ok);
            else
                mostra(QStringLiteral("Erro de permissão ao arquivo!"), Icone::Exclamacao, Botoes::Ok);
            return;
        }
    } catch (const plataforma::ErroPrograma &e) {
        // Any other program error, and any other exception below, get the same generic box. None
        // of them reaches TrataErro or the error log.
        if (e.codigo() == static_cast<int>(plataforma::CodigoErro::DialogoCancelado))
            mostra(QStringLiteral("Operação cancelada pelo usuário"), Icone::Informacao, Botoes::Ok);
        else
            mostra(QStringLiteral("Erro inexperado ao gerar arquivo!"), Icone::Exclamacao, Botoes::Ok);
    } catch (...) {
        mostra(QStringLiteral("Erro inexperado ao gerar arquivo!"), Icone::Exclamacao, Botoes::Ok);
    }
}

void ModFuncs::AvisaSemPrograma(const QString &sistema, const QString &caminho)
{
    // For "relatorio.pdf" the type is "PDF". A path without an extension gets the general sentence
    // instead.
    const QString tipo = QFileInfo(caminho).suffix().toUpper();
    Caixa caixa;
    caixa.texto = (tipo.isEmpty() ? QStringLiteral("Não foi encontrado um programa para abrir este arquivo.")
                                  : QStringLiteral("Não foi encontrado um programa para abrir arquivos %1.").arg(tipo))
        + QStringLiteral("\r\nInstale um visualizador ou abra o arquivo por outro programa:\r\n\r\n")
        + QDir::toNativeSeparators(caminho);
    caixa.titulo = sistema;
    caixa.icone = Icone::Exclamacao;
    // The box is made selectable so the user can copy the path it shows.
    caixa.selecionavel = true;
    m_servicos.ui.mensagem(caixa);
}

void ModFuncs::AvisaSemNavegador(const QString &sistema, const QString &endereco)
{
    Caixa caixa;
    caixa.texto = QStringLiteral("Não foi encontrado um navegador de internet para abrir a página.\r\n"
                                 "Copie o endereço abaixo e abra-o no seu navegador:\r\n\r\n")
        + endereco;
    caixa.titulo = sistema;
    caixa.icone = Icone::Exclamacao;
    caixa.selecionavel = true;
    m_servicos.ui.mensagem(caixa);
}

bool ModFuncs::Passo(const QString &modulo, const QString &procedimento, const std::function<void()> &passo)
{
    try {
        // Returns true only when the step returns normally. A program error is reported with its
        // own code, and any other exception is reported as Desconhecido.
        passo();
        return true;
    } catch (const plataforma::ErroPrograma &e) {
        TrataErro(e.codigo(), modulo, procedimento);
    } catch (...) {
        TrataErro(static_cast<int>(plataforma::CodigoErro::Desconhecido), modulo, procedimento);
    }
    return false;
}
