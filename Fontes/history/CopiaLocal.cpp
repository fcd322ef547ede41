/*
 * Fetches a record's published file from the portal into its local copy under "Back", and builds
 * the paths of those copies and of the viewer copies in "temp". BaixaArquivo checks the
 * identifier, builds the query address and streams the body through a callback into a QSaveFile.
 * That callback creates the folder and opens the file only when the first bytes arrive, and the
 * file takes its final name only after a complete download. Each failure leaves a message in erro
 * and no copy on disk.
 */
#include "history/CopiaLocal.h"

#include "platform/ErrorCodes.h"
#include "platform/Folders.h"

#include <QSaveFile>

#include <optional>

namespace historico {

namespace {

const QString kNaoEncontrado = QStringLiteral("Arquivo não encontrador!");

// The text is "Erro", CR LF, then the platform's description of the code.
QString mensagemFalha(plataforma::CodigoErro codigo)
{
    return QStringLiteral("Erro") + QStringLiteral("\r\n") + plataforma::descricaoErro(static_cast<int>(codigo));
}

} // namespace

// Any name containing "..", even "nota..pdf", is refused, as is any name with a slash or
// backslash.
bool nomeLocalSeguro(const QString &nome)
{
    if (nome.isEmpty() || nome == QStringLiteral("."))
        return false;
    if (nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : nome) {
        // This rejects ASCII control characters, DEL, and anything Unicode classes as a control
        // character.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString pastaCopias(const QString &pathUser)
{
    // pathUser must already end with the separator. With "/" as the separator, "/home/u/" gives
    // "/home/u/Back/".
    return pathUser + QStringLiteral("Back") + plataforma::separador();
}

QString caminhoCopia(const QString &pathUser, const QString &id)
{
    return pastaCopias(pathUser) + id;
}

QString pastaVisualizacao(const QString &pathUser)
{
    return pathUser + QStringLiteral("temp") + plataforma::separador();
}

QString caminhoVisualizacao(const QString &pathUser, const QString &nomeArquivo)
{
    return pastaVisualizacao(pathUser) + nomeArquivo;
}

bool copiaExiste(const plataforma::FileService &fso, const QString &pathUser, const QString &id)
{
    // Because of the short-circuit, an unsafe identifier is never joined into a path or checked on
    // disk.
    return nomeLocalSeguro(id) && fso.arquivoExiste(caminhoCopia(pathUser, id));
}

bool BaixaArquivo(plataforma::Servicos &servicos, const classURL &url, const PedidoArquivo &pedido,
                  const QString &pId_Arq, QString &erro)
{
    // The identifier names the local copy: one that could leave "Back" is not even asked for.
    if (!nomeLocalSeguro(pId_Arq)) {
        erro = kNaoEncontrado;
        return false;
    }
    try {
        // The address carries the login, the session and the identifier, which is passed through
        // classURL::CodificaValor. It ends with a trailing "&".
        const QString endereco = pedido.urlBase + QStringLiteral("printer/consulta_b.asp?") + QStringLiteral("l=")
            + QString::number(pedido.loginId) + QStringLiteral("&") + QStringLiteral("s=")
            + QString::number(pedido.sessao) + QStringLiteral("&") + QStringLiteral("ia=") + classURL::CodificaValor(pId_Arq)
            + QStringLiteral("&");
        const plataforma::FileService &fso = servicos.fso;
        const QString pasta = pastaCopias(pedido.pathUser);

        // The body is the file itself: its bytes go to disk untouched, as they arrive, into a
        // temporary file beside the copy that takes the copy's name only once all of it came.
        QSaveFile copia(caminhoCopia(pedido.pathUser, pId_Arq));
        std::optional<plataforma::CodigoErro> falhaLocal;
        // Returning false stops the download, and falhaLocal records why. Because the folder and
        // file are only opened here, a reply with no body creates neither.
        const auto grava = [&](QByteArrayView pedaco) {
            if (!copia.isOpen()) {
                // A machine that never published has no "Back" yet.
                if (!fso.pastaExiste(pasta) && !fso.criaPasta(pasta)) {
                    falhaLocal = plataforma::CodigoErro::CaminhoNaoEncontrado;
                    return false;
                }
                if (!copia.open(QIODevice::WriteOnly)) {
                    falhaLocal = plataforma::CodigoErro::PermissaoNegada;
                    return false;
                }
            }
            if (copia.write(pedaco.data(), pedaco.size()) != pedaco.size()) {
                falhaLocal = plataforma::CodigoErro::PermissaoNegada;
                return false;
            }
            return true;
        };
        const bool inteiro = url.BaixaURL(endereco, grava);
        // A local write fault takes precedence over whatever the download itself reported.
        if (falhaLocal) {
            erro = mensagemFalha(*falhaLocal);
            return false;
        }
        // An error page, a cut or endless body, or bytes that are not HTTP leave nothing behind.
        if (!inteiro) {
            const QString causa = classURL::DescreveFalha(url.UltimaFalha());
            // The cause is appended after CR LF only when classURL gives a non-empty description.
            erro = causa.isEmpty() ? kNaoEncontrado : kNaoEncontrado + QStringLiteral("\r\n") + causa;
            return false;
        }
        // A complete reply that delivered no bytes never opened the file, so it counts as not
        // found.
        if (!copia.isOpen()) {
            erro = kNaoEncontrado;
            return false;
        }
        // If commit fails, the temporary file is discarded and the previous copy, if any, stays as
        // it was.
        if (!copia.commit()) {
            erro = mensagemFalha(plataforma::CodigoErro::PermissaoNegada);
            return false;
        }
        return true;
    } catch (const plataforma::ErroPrograma &e) {
        erro = QStringLiteral("Erro") + QStringLiteral("\r\n") + plataforma::descricaoErro(e.codigo());
    } catch (...) {
        erro = mensagemFalha(plataforma::CodigoErro::Desconhecido);
    }
    return false;
}

} // namespace historico
