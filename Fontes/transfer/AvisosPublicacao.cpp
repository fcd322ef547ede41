#include "transfer/AvisosPublicacao.h"

#include "portal/Resposta.h"
#include "transfer/classFtp.h"

namespace transferencia {

namespace {

// display codes of the transfer window
constexpr qint16 kEmpresa = 0;
constexpr qint16 kPessoa = 1;
constexpr qint16 kLista = 2;

} // namespace

void AvisosPublicacao::Avisa(classFtp &vFtp, const QString &pId, int pModo)
{
    const EstadoSessao &e = m_ctx.estado;
    const QString lista = m_ctx.pede(QStringLiteral("printer/avisos_b.asp?") + QStringLiteral("l=")
                                     + QString::number(e.lngLogin_ID) + QStringLiteral("&") + QStringLiteral("s=")
                                     + QString::number(e.lngSessao) + QStringLiteral("&") + QStringLiteral("a=l&")
                                     + QStringLiteral("t=") + QString::number(pModo) + QStringLiteral("&")
                                     + QStringLiteral("u=") + classURL::EscapaValor(pId) + QStringLiteral("&"));
    // An empty answer means nobody to notify: only the list display gets the message and no notice
    // is sent.
    if (lista.isEmpty()) {
        vFtp.Mensagem(kLista, QStringLiteral(" Sem E-mail Cadastrado "));
        return;
    }
    // Line 0 should be the marker; the portal's word for it is not checked here.
    const portal::Partes linhas = portal::Partes::linhas(lista);
    const QString empresa = linhas.exige(1);
    vFtp.Mensagem(kEmpresa, empresa);
    vFtp.Mensagem(kLista, QStringLiteral("Cliente: ") + empresa);

    for (qsizetype i = 2; i < linhas.tamanho(); ++i) {
        const portal::Partes pessoa = portal::Partes::corta(linhas.exige(i), u";");
        const QString nome = pessoa.exige(0);
        const QString email = pessoa.exige(1);
        const QString destino = nome + QStringLiteral(" <") + email + QStringLiteral(">");
        vFtp.Mensagem(kPessoa, destino);
        // One portal request per address, made in list order; the window shows each result as it
        // arrives.
        const QString situacao = enviaAviso(pId, email);
        vFtp.Mensagem(kLista, QStringLiteral("  ") + destino + QStringLiteral(" - ") + situacao);
    }
}

QString AvisosPublicacao::enviaAviso(const QString &pId, const QString &email)
{
    const EstadoSessao &e = m_ctx.estado;
    // the address goes as it is, but a "+" in it ("maria+nf@...") would reach the portal as a blank
    const QString resposta = m_ctx.pede(QStringLiteral("/printer/avisos.asp?") + QStringLiteral("l=")
                                        + QString::number(e.lngLogin_ID) + QStringLiteral("&") + QStringLiteral("s=")
                                        + QString::number(e.lngSessao) + QStringLiteral("&") + QStringLiteral("a=e&")
                                        + QStringLiteral("u=") + classURL::EscapaValor(pId) + QStringLiteral("&")
                                        + QStringLiteral("i=") + classURL::EscapaValor(email));
    const portal::Partes linhas = portal::Partes::linhas(resposta);
    // Only an answer whose first line is the system name counts as a portal reply. Then "1" reads
    // as Enviado, "2" as Agendado, and any other code as Falha.
    if (linhas.exige(0) == m_ctx.sistema) {
        const QString codigo = linhas.exige(1);
        if (codigo == QLatin1String("1"))
            return QStringLiteral("Enviado");
        if (codigo == QLatin1String("2"))
            return QStringLiteral("Agendado");
        return QStringLiteral("Falha");
    }
    // Any other answer becomes "Falha!", whose trailing mark tells it apart from a refused notice.
    // In debug mode the raw answer is first shown in a box.
    if (e.bDebug) {
        plataforma::Caixa caixa;
        caixa.texto = portal::kQuebraLinha.toString() + resposta;
        caixa.titulo = m_ctx.sistema;
        caixa.icone = plataforma::Icone::Informacao;
        m_ctx.servicos.ui.mensagem(caixa);
    }
    return QStringLiteral("Falha!");
}

} // namespace transferencia
