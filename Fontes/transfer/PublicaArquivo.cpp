#include "transfer/PublicaArquivo.h"

#include "platform/ErrorCodes.h"
#include "platform/Folders.h"
#include "portal/Resposta.h"
#include "publication/DataTexto.h"
#include "transfer/AvisosPublicacao.h"
#include "transfer/classFtp.h"

#include <QLocale>

namespace transferencia {

namespace {

// display codes of the transfer window
constexpr qint16 kEmpresa = 0;
constexpr qint16 kPessoa = 1;
constexpr qint16 kLista = 2;
constexpr qint16 kTitulo = 4;
constexpr qint16 kTituloVermelho = 5;

const QString kSemAvisos = QStringLiteral("Sem Avisos");

bool eData(const QString &texto)
{
    return publicacao::leData(texto).has_value();
}

} // namespace

QString textoEspacoExcedido()
{
    const QString quebra = portal::kQuebraLinha.toString();
    return QStringLiteral("O espaço para envio de arquivos foi excedido!") + quebra + QStringLiteral("Opções possíveis:")
        + quebra + QStringLiteral("\tContrate mais espaço;") + quebra
        + QStringLiteral("\tFazer Backup e Limpar arquivos do site;") + quebra
        + QStringLiteral("\tSimplesmente apagar os arquivos do site.");
}

QString textoValor(double valor)
{
    // the amount as the Brazilian system writes it, then with the point the portal reads
    QLocale local(QLocale::Portuguese, QLocale::Brazil);
    local.setNumberOptions(QLocale::OmitGroupSeparator);
    return local.toString(valor, 'g', 15).replace(QLatin1Char(','), QLatin1Char('.'));
}

PublicaArquivo::PublicaArquivo(portal::ContextoPortal &contexto, const classEnviar &enviar, DocumentoEnvio documento,
                               Backup backup, ResultadoEnvio resultado)
    : m_ctx(contexto), m_enviar(enviar), m_doc(std::move(documento)), m_backup(std::move(backup)),
      m_resultado(resultado)
{
}

QString PublicaArquivo::nomeRemoto(const DocumentoEnvio &documento)
{
    if (documento.titulo.isEmpty())
        return plataforma::nomeArquivo(documento.arquivo);
    return documento.tipo.isEmpty() ? documento.titulo : documento.titulo + QLatin1Char('.') + documento.tipo;
}

QString PublicaArquivo::pedidoRegistro(const QString &remoto) const
{
    const EstadoSessao &e = m_ctx.estado;
    const classEnviar &r = m_enviar;
    const QString tipo = r.Cod_TpDoc();
    const QString amp = QStringLiteral("&");

    // Values go as typed, but escaped where the portal's query decoder would change them or cut
    // them short ("+", "&", "%"); the description and observation keep their own encoding.
    const auto v = [](const QString &valor) { return classURL::EscapaValor(valor); };
    QString pedido = QStringLiteral("/printer/publica_b_novo.asp?");
    pedido += QStringLiteral("l=") + QString::number(e.lngLogin_ID) + amp;
    pedido += QStringLiteral("s=") + QString::number(e.lngSessao) + amp;
    pedido += QStringLiteral("e=") + v(r.Empresas()) + amp;
    pedido += QStringLiteral("t=") + v(tipo) + amp;
    if (eData(r.Ativacao()))
        pedido += QStringLiteral("a=") + v(r.Ativacao()) + amp;
    if (eData(r.Expiracao()))
        pedido += QStringLiteral("x=") + v(r.Expiracao()) + amp;
    pedido += QStringLiteral("email=") + v(m_doc.email) + amp;
    if (tipo == QLatin1String("P")) {
        pedido += QStringLiteral("v=") + v(r.Vencimento()) + amp;
        pedido += QStringLiteral("r=") + v(textoValor(r.Valor())) + amp;
    }
    pedido += QStringLiteral("d=") + classURL::CodificaURLConsulta(r.Descricao()) + amp;
    pedido += QStringLiteral("o=") + classURL::CodificaURLConsulta(r.Observacao()) + amp;
    if (!remoto.isEmpty())
        pedido += QStringLiteral("f=") + v(remoto) + amp;
    pedido += QStringLiteral("Parametro1=") + v(r.Parametro1());
    pedido += QStringLiteral("&Parametro2=") + v(r.Parametro2());
    pedido += QStringLiteral("&Parametro3=") + v(r.Parametro3());
    pedido += QStringLiteral("&Parametro4=") + v(r.Parametro4());
    pedido += QStringLiteral("&Parametro5=") + v(r.Parametro5());
    if (e.bDebug)
        pedido += amp + QStringLiteral("w=y");
    pedido += QStringLiteral("&idPasta=") + v(m_doc.pasta);
    if (!m_doc.usuariosId.isEmpty())
        pedido += QStringLiteral("&UsuarioID=") + v(m_doc.usuariosId);
    pedido += QStringLiteral("&Admin=") + QString::number(e.lngAdmin);
    pedido += QStringLiteral("&Email=") + v(m_doc.email);
    return pedido;
}

void PublicaArquivo::Envia(classFtp &vFtp)
{
    m_ctx.erro.clear();
    try {
        if (publica(vFtp))
            return;
    } catch (...) {
        // A reply with too few lines, a person line without ";", a notice mode that is no digit,
        // a listener's fault: Erro keeps whatever it held.
    }
    falha(vFtp);
}

bool PublicaArquivo::publica(classFtp &vFtp)
{
    const EstadoSessao &e = m_ctx.estado;
    if (!m_enviar.Validado()) {
        m_ctx.erro = QStringLiteral("Não é possível transmitir arquivo não validado!");
        return false;
    }
    // The portal would refuse the registration only after every byte went out. The figures are
    // the last ones fetched (the publish command fetches them); none fetched, none checked.
    const qint64 tamanho = m_ctx.servicos.fso.tamanho(m_doc.arquivo);
    if (e.EspacoTotal > 0 && static_cast<double>(tamanho) > e.EspacoDisponivel) {
        m_ctx.erro = textoEspacoExcedido();
        return false;
    }
    vFtp.Mensagem(kLista, QStringLiteral("Iniciando Transmissão do Arquivo"));

    const QString remoto = nomeRemoto(m_doc);
    // A missing local file is told by classFtp in its own box; here it is one more failed upload.
    if (!vFtp.Transmite(e.FtpServidor, e.FtpUsuario, e.FtpSenha, m_doc.arquivo, remoto)) {
        m_ctx.erro = QStringLiteral("Não foi possível transmitir o arquivo!");
        const QString motivo = vFtp.MotivoFalha();
        if (!motivo.isEmpty())
            m_ctx.erro += portal::kQuebraLinha.toString() + motivo;
        return false;
    }
    vFtp.Mensagem(kLista, QStringLiteral("Arquivo Transmitido"));
    if (vFtp.Cifrado())
        vFtp.Mensagem(kLista, QStringLiteral("Transmissão criptografada (FTP sobre TLS)"));
    vFtp.Mensagem(kTitulo, QStringLiteral("Arquivo Transmitido"));

    const portal::Partes registro = portal::Partes::linhas(m_ctx.pede(pedidoRegistro(remoto)));
    const QString kProblemas = QStringLiteral("Problemas na criação do Registro de Transferência!");
    // A request lost on the way (dropped, cut short, HTTP 500) is told as such: even a reply that
    // begins with the marker may have lost identifiers. The upload stays on the FTP account, since
    // the portal may have taken it all the same.
    const plataforma::FalhaHttp transporte = m_ctx.falhaDoPedido();
    if (transporte.falhou()) {
        m_ctx.erro = kProblemas + portal::kQuebraLinha.toString() + classURL::DescreveFalha(transporte);
        return false;
    }
    if (registro.exige(0) != m_ctx.sistema) {
        m_ctx.erro = kProblemas + portal::kQuebraLinha.toString() + registro.exige(1);
        return false;
    }
    // From here on the file is on the portal; a later fault still ends as a failure.
    m_resultado.enviado = true;
    m_resultado.lastIds = registro.exige(1);

    if (e.bDebug) {
        plataforma::Caixa caixa;
        caixa.texto = QStringLiteral("Debug:") + portal::kQuebraLinha.toString() + registro.exige(2);
        caixa.titulo = m_ctx.sistema;
        caixa.icone = plataforma::Icone::Informacao;
        m_ctx.servicos.ui.mensagem(caixa);
        vFtp.Mensagem(kLista, QStringLiteral("Modo Debug Ativado"));
    }

    const QString emails = m_enviar.Emails();
    if (emails.isEmpty() || emails.at(0) < QLatin1Char('0') || emails.at(0) > QLatin1Char('9'))
        throw plataforma::ErroPrograma(plataforma::CodigoErro::TiposIncompativeis);
    const int modo = emails.at(0).digitValue();
    vFtp.Mensagem(kLista, QStringLiteral("Iniciando processo de Avisos"));

    // no identifiers at all when the portal sent an empty line
    const QStringList ids = m_resultado.lastIds.isEmpty() ? QStringList() : m_resultado.lastIds.split(QLatin1Char('*'));
    guardaBackups(ids);

    // Mode 3 (an explicit address list) is never produced by the dialog; it gets no notices.
    if (modo <= 0 || modo >= 3) {
        vFtp.Mensagem(kEmpresa, kSemAvisos);
        vFtp.Mensagem(kLista, kSemAvisos);
        vFtp.Mensagem(kPessoa, QString());
        return true;
    }
    AvisosPublicacao avisos(m_ctx);
    for (const QString &id : ids)
        avisos.Avisa(vFtp, id, modo);
    return true;
}

void PublicaArquivo::guardaBackups(const QStringList &ids)
{
    for (const QString &id : ids) {
        // An empty piece ("12*") names no record, and an empty identifier would ask for a capture
        // into "PROC" instead of a backup. A failed backup leaves its message and goes on.
        if (!id.isEmpty() && m_backup)
            m_backup(id);
    }
}

void PublicaArquivo::falha(classFtp &vFtp)
{
    // A listener that faults again must not keep the failure from being recorded.
    try {
        vFtp.Mensagem(kTituloVermelho, QStringLiteral("Houveram erros durante a publicação!"));
    } catch (...) {
    }
    m_ctx.erro = QStringLiteral("Erro") + portal::kQuebraLinha.toString() + m_ctx.erro;
    m_resultado.enviado = false;
}

} // namespace transferencia
