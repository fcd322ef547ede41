/*
 * Holds one publication record (clients, description, dates, file type and the e-mail warning
 * mode) and checks it in Validar. Try clears the message and the clients before a record is
 * filled. The date setters store dates in the textoData form, or empty when the text cannot be
 * read, and setDescricao cuts the description. Validar sets Validado and, on failure, a message
 * and the name of the control to focus; Catch hands that message back. Date failures are thrown
 * inside Validar and caught at its end, so their messages get "Erro Indefinido!" appended.
 */
#include "publication/classEnviar.h"

#include "platform/Ansi.h"
#include "platform/ErrorCodes.h"
#include "publication/DataTexto.h"

#include <QStringList>
#include <limits>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kErroIndefinido = QStringLiteral("Erro Indefinido!");
constexpr qsizetype kMaxDescricao = 100;

// A date check that failed: message and control are set, and it then ends like any other fault.
struct FalhaData {};

// Comparing with a due date that is not there is a type mismatch, as in any other conversion.
QDate dataOuFalha(const QString &texto)
{
    const auto data = publicacao::leData(texto);
    // When the text is not a date, the ErroPrograma thrown here is caught by Validar's catch-all.
    if (!data)
        throw plataforma::ErroPrograma(plataforma::CodigoErro::TiposIncompativeis);
    return *data;
}

// The characters of a name that Windows-1252, the portal's code page, cannot carry: each once, in
// the order they first appear.
QStringList foraDoPortal(const QString &nome)
{
    QStringList fora;
    for (const char32_t c : nome.toUcs4()) {
        // A character is kept when it lies beyond 16 bits or codigoAnsi returns a negative value
        // for it; a character that repeats is listed once.
        if (c <= 0xFFFF && plataforma::codigoAnsi(QChar(static_cast<char16_t>(c))) >= 0)
            continue;
        const QString texto = QString::fromUcs4(&c, 1);
        if (!fora.contains(texto))
            fora << texto;
    }
    return fora;
}

QString textoDataOuVazio(const QString &texto)
{
    const auto data = publicacao::leData(texto);
    // An unreadable or empty text is stored as empty, which Validar then treats as no date.
    return data ? publicacao::textoData(*data) : QString();
}

// Only blanks count as padding here, as in the description box.
bool soEspacos(const QString &texto)
{
    // A tab counts as content, and an empty text counts as blank because the loop never runs.
    for (const QChar c : texto) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

} // namespace

classEnviar::classEnviar(const QString &pasta, QString &controleValidacao, QDate hoje)
    : m_pasta(pasta), m_controleValidacao(controleValidacao),
      m_vencimento(publicacao::textoData(hoje.addMonths(1)))
{
}

void classEnviar::Try()
{
    m_mensagemErro.clear();
    m_clientes.clear();
}

void classEnviar::AddCliente(qint32 cliente)
{
    // At 32767 clients, adding another one throws Estouro.
    if (m_clientes.size() >= std::numeric_limits<qint16>::max())
        throw plataforma::ErroPrograma(plataforma::CodigoErro::Estouro);
    m_clientes.append(cliente);
}

QString classEnviar::Empresas() const
{
    QStringList ids;
    ids.reserve(m_clientes.size());
    for (const qint32 id : m_clientes)
        ids << QString::number(id);
    // Clients 10 and 20 give "10*20"; no clients give an empty text.
    return ids.join(QLatin1Char('*'));
}

void classEnviar::setTipoArquivo(qint16 valor)
{
    m_tipoArquivo = valor;
    // The value is kept anyway; the message makes Catch report it until Try clears it.
    if (valor < 0)
        m_mensagemErro = QStringLiteral("Tipo de Arquivo Inválido!");
}

QString classEnviar::Cod_TpDoc() const
{
    // Every type other than 0 and 1, negatives included, reads as "D".
    switch (m_tipoArquivo) {
    case 0:
        return QStringLiteral("P");
    case 1:
        return QStringLiteral("R");
    default:
        return QStringLiteral("D");
    }
}

QString classEnviar::TpArquivoChar(qint16 pTpArquivo) const
{
    // An argument of 0 means the stored type; unlike Cod_TpDoc, an unknown type gives empty, so
    // TpArquivoChar(5) returns "".
    switch (pTpArquivo == 0 ? m_tipoArquivo : pTpArquivo) {
    case 0:
        return QStringLiteral("P");
    case 1:
        return QStringLiteral("R");
    case 2:
        return QStringLiteral("D");
    default:
        return QString();
    }
}

void classEnviar::setDescricao(const QString &texto)
{
    m_descricao = texto.left(kMaxDescricao);
}

void classEnviar::setAtivacao(const QString &texto)
{
    m_ativacao = textoDataOuVazio(texto);
}

void classEnviar::setExpiracao(const QString &texto)
{
    m_expiracao = textoDataOuVazio(texto);
}

void classEnviar::setVencimento(const QString &texto)
{
    m_vencimento = textoDataOuVazio(texto);
}

void classEnviar::Avisar(bool pTodos, const std::optional<QString> &pEmails, bool pReseta)
{
    // A reset takes precedence over the other arguments, and pTodos takes precedence over a list
    // of e-mails.
    if (pReseta) {
        m_modoAviso = 0;
        m_listaEmails.clear();
    } else if (pTodos) {
        m_modoAviso = 2;
    } else if (!pEmails) {
        m_modoAviso = 1;
    } else {
        m_modoAviso = 3;
        m_listaEmails = *pEmails;
    }
}

QString classEnviar::Emails() const
{
    const QString modo = QString::number(m_modoAviso);
    // Only mode 3 carries the list, so mode 3 with "x" gives "3x" and mode 2 gives "2".
    return m_modoAviso == 3 ? modo + m_listaEmails : modo;
}

void classEnviar::Validar(const QString &sNm_Arq)
{
    // Cleared first, so every early return and every caught throw leaves the record not validated.
    m_validado = false;
    // Sets the message (ending with a line break) and the control, then throws so that control
    // jumps to the catch below.
    const auto falhaData = [&](const QString &texto, const QString &controle) {
        m_mensagemErro = texto + sNm_Arq + QLatin1Char('!') + kCrLf;
        m_controleValidacao = controle;
        throw FalhaData{};
    };
    try {
        // Clients are checked before the description, so a record missing both reports only the
        // clients.
        if (m_clientes.isEmpty()) {
            m_mensagemErro = QStringLiteral("É necessário selecionar um ou mais clientes para o arquivo ") + sNm_Arq + QLatin1Char('!');
            m_controleValidacao = QStringLiteral("cboCarteira");
            return;
        }
        if (soEspacos(m_descricao)) {
            m_mensagemErro = QStringLiteral("Descrição deve ser preenchido para o arquivo ") + sNm_Arq + QLatin1Char('!');
            m_controleValidacao = QStringLiteral("txtDescricao");
            return;
        }
        // Due date and amount belong to payments only.
        if (m_tipoArquivo != 0) {
            // For non-payments the due date is cleared here, so the due date comparisons below run
            // only for type 0.
            m_vencimento.clear();
            m_valor = 0;
        }

        if (const auto ativacao = publicacao::leData(m_ativacao)) {
            // Activation on the reference date passes, and only an earlier one fails; for a
            // payment with an empty due date, dataOuFalha throws and the message is only "Erro
            // Indefinido!".
            if (*ativacao < m_dataReferencia)
                falhaData(QStringLiteral("A data de ativação não pode ser menor que a data de hoje para o arquivo "),
                          QStringLiteral("dtpAtivacao"));
            else if (m_tipoArquivo == 0 && dataOuFalha(m_vencimento) <= *ativacao)
                falhaData(QStringLiteral("A data de ativação não pode ser maior ou igual a data vencimento para o arquivo "),
                          QStringLiteral("dtpAtivacao"));
        } else {
            // An unreadable activation is cleared, so the expiration checks below treat it as
            // absent.
            m_ativacao.clear();
        }

        if (const auto expiracao = publicacao::leData(m_expiracao)) {
            const auto ativacao = publicacao::leData(m_ativacao);
            // Unlike activation, an expiration on the reference date fails: with a reference of
            // the 10th, activation on the 10th passes but expiration on the 10th does not.
            if (*expiracao <= m_dataReferencia)
                falhaData(QStringLiteral("A data de expiração não pode ser menor ou igual a data de hoje para o arquivo "),
                          QStringLiteral("dtpExpiracao"));
            else if (ativacao && *ativacao >= *expiracao)
                falhaData(QStringLiteral("A data de expiração não pode ser menor ou igual a data de ativação para o arquivo "),
                          QStringLiteral("dtpExpiracao"));
            else if (m_tipoArquivo == 0 && dataOuFalha(m_vencimento) >= *expiracao)
                falhaData(QStringLiteral("A data de expiração não pode ser menor ou igual a data de vencimento para o arquivo "),
                          QStringLiteral("dtpExpiracao"));
        } else {
            m_expiracao.clear();
        }

        // No control name is set on this path, so m_controleValidacao keeps its earlier value.
        if (m_pasta.isEmpty()) {
            m_mensagemErro = QStringLiteral("Selecione uma pasta para o arquivo ") + sNm_Arq + QLatin1Char('!') + kCrLf;
            return;
        }
        // The portal would register such a name with "?" in their place and never find the upload.
        if (const QStringList fora = foraDoPortal(sNm_Arq); !fora.isEmpty()) {
            // For example, a name with the same unsupported character twice lists that character
            // once.
            m_mensagemErro = QStringLiteral("O nome do arquivo ") + sNm_Arq
                + QStringLiteral(" tem caracteres que o portal não aceita: ") + fora.join(QStringLiteral(" "))
                + kCrLf + QStringLiteral("Renomeie o arquivo e tente novamente.");
            m_controleValidacao = QStringLiteral("lstArquivos");
            return;
        }
        m_validado = true;
    } catch (...) {
        // Date failures end here too, which is why their messages carry the suffix.
        m_validado = false;
        // Appended, so a date failure reads as its own message, then a line break, then "Erro
        // Indefinido!".
        m_mensagemErro += kErroIndefinido;
    }
}

bool classEnviar::Catch(QString &e) const
{
    // With an empty message, e is left untouched.
    if (m_mensagemErro.isEmpty())
        return false;
    e = m_mensagemErro;
    return true;
}
