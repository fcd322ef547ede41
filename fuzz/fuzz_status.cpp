// The side panel's replies: connectivity (first character), storage space (";" fields), tips
// ("-*=" fields), and the portal-given names that become local file names (logo, copies).
#include "BancadaFuzz.h"

#include "history/CopiaLocal.h"
#include "platform/Ansi.h"
#include "portal/StatusPortal.h"

#include <QDir>

namespace {

// A name the program accepts never leads out of the folder it is put in.
void confereNome(const QString &pasta, const QString &nome, bool aceito)
{
    if (!aceito)
        return;
    const QString dentro = QDir::cleanPath(pasta + nome);
    FUZZ_EXIGE(dentro.startsWith(QDir::cleanPath(pasta)));
    FUZZ_EXIGE(!nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Bancada &b = fuzz::Bancada::uma();
    b.http.corpo = fuzz::bytes(dados, tamanho);
    const QString resposta = plataforma::deAnsi(b.http.corpo);

    EstadoSessao estado;
    estado.lngSessao = 41;
    estado.lngLogin_ID = 7;
    QString erro;
    classURL url(b.http);
    portal::ContextoPortal ctx{estado, erro, b.servicos, url, fuzz::kSistema, b.pathUser, {}};
    portal::StatusPortal status(ctx);

    FUZZ_EXIGE(status.Internet() == resposta.startsWith(QLatin1Char('0')));
    estado.InternetOk = true;
    if (status.AtualizaEspaco())
        FUZZ_EXIGE(resposta.startsWith(fuzz::kSistema));
    else
        FUZZ_EXIGE(estado.EspacoTotal == 0 && estado.EspacoUtilizado == 0 && estado.EspacoDisponivel == 0);
    if (status.Dica())
        FUZZ_EXIGE(estado.DicaTexto.startsWith(QStringLiteral("\r\n")));
    else
        FUZZ_EXIGE(estado.DicaTitulo == QStringLiteral("Dica em manutenção"));

    const QString pasta = b.pathUser + QStringLiteral("Back/");
    for (const QString &nome : resposta.split(QStringLiteral("\r\n"))) {
        confereNome(b.pathUser, nome, portal::StatusPortal::nomeArquivoSeguro(nome));
        confereNome(pasta, nome, historico::nomeLocalSeguro(nome));
        if (historico::nomeLocalSeguro(nome))
            FUZZ_EXIGE(historico::caminhoCopia(b.pathUser, nome).startsWith(historico::pastaCopias(b.pathUser)));
    }
    return 0;
}
