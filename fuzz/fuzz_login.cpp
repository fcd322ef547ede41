// The login and confirmation replies, read by the session exactly as the portal's body arrives.
#include "BancadaFuzz.h"

#include "platform/ErrorCodes.h"
#include "portal/EnderecoFtp.h"
#include "portal/Sessao.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Bancada &b = fuzz::Bancada::uma();
    b.http.corpo = fuzz::bytes(dados, tamanho);

    EstadoSessao estado;
    QString erro;
    classURL url(b.http);
    portal::ContextoPortal ctx{estado, erro, b.servicos, url, fuzz::kSistema, b.pathUser, [] { return true; }};
    portal::Sessao sessao(ctx);

    // a malformed accepted reply may throw the program's own error, and then nothing was kept
    bool entrou = false;
    try {
        entrou = sessao.Autentica(QStringLiteral("demo"), QStringLiteral("maria"), QStringLiteral("a&b#c"), 5);
        FUZZ_EXIGE(entrou == estado.Autenticado);
        if (!entrou) {
            FUZZ_EXIGE(estado.lngSessao == 0 && estado.lngLogin_ID == 0);
            // a refusal that starts with a digit carries the portal's own text, which may be empty
            if (tamanho == 0 || dados[0] < '0' || dados[0] > '9')
                FUZZ_EXIGE(!erro.isEmpty());
        }
    } catch (const plataforma::ErroPrograma &) {
        FUZZ_EXIGE(estado.lngSessao == 0 && !estado.Autenticado);
    }
    if (entrou) {
        const portal::EnderecoFtp ftp = portal::enderecoFtp(estado.FtpServidor);
        FUZZ_EXIGE(ftp.porta >= 1);
    }

    // the confirmation reads the same body; it never throws, whatever came back
    estado.lngSessao = 41;
    estado.lngLogin_ID = 7;
    estado.bDebug = tamanho % 2 == 1;   // a malformed reply is then shown in a box
    const int caixas = b.ui.caixas;
    const bool confirmou = sessao.ConfirmaLogin();
    FUZZ_EXIGE(confirmou == estado.Autenticado);
    FUZZ_EXIGE(b.ui.caixas - caixas <= 1);
    return 0;
}
