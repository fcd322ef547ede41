// The office directory (wallets, clients, users) and the publication dialog's section-framed
// replies: users of a client or of all clients, folders, folder parameters.
#include "BancadaFuzz.h"

#include "platform/Ansi.h"
#include "platform/ErrorCodes.h"
#include "portal/Diretorio.h"
#include "publication/PortalInform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Bancada &b = fuzz::Bancada::uma();
    b.http.corpo = fuzz::bytes(dados, tamanho);
    const QString resposta = plataforma::deAnsi(b.http.corpo);

    bool temCarteira = false;
    QString erro;
    try {
        const portal::TabelasDiretorio t = portal::Diretorio::leResposta(resposta, temCarteira, erro);
        FUZZ_EXIGE(t.clientes.size() == t.RegistrosClientes.size());
        FUZZ_EXIGE(portal::Diretorio::clientesDe(t, 0).size() == t.clientes.size());
        for (const portal::LinhaTabela &carteira : t.carteiras) {
            bool ok = false;
            const qint64 id = carteira.id.trimmed().toLongLong(&ok);
            if (ok && id > 0)
                FUZZ_EXIGE(portal::Diretorio::clientesDe(t, id).size() <= t.clientes.size());
        }
    } catch (const plataforma::ErroPrograma &) {
    }

    EstadoSessao sessao;
    sessao.lngSessao = 41;
    sessao.lngLogin_ID = 7;
    sessao.lngID_Contador = 3;
    classURL url(b.http);
    publicacao::PortalInform portal(url, sessao, *b.config, fuzz::kSistema);
    for (const publicacao::UsuarioPortal &u : portal.UsuariosDoCliente(12) + portal.UsuariosDeTodos(0)) {
        // the list item carries the ids the dialog later stores (a "|" in the visible part or in the
        // portal's user id is a limitation the program keeps)
        const publicacao::IdsItemUsuario ids = publicacao::IdsDoItem(u.texto());
        if (!(u.nome.left(15) + u.perfil + u.descricao + u.id).contains(QLatin1Char('|')))
            FUZZ_EXIGE(ids.cliente == u.cliente && ids.usuario == u.id);
    }
    portal.Pastas(1, 0);
    portal.Pastas(3, 77);
    if (const auto nomes = portal.Parametros(2, 77))
        FUZZ_EXIGE(nomes->size() == 5);
    return 0;
}
