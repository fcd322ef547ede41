/*
 * Pulls the office's directory of wallets, clients and users from the portal and turns it into
 * TabelasDiretorio. Sincroniza sends the request and checks the transport and the marker. It
 * writes the raw reply bytes to a per-office cache file, then hands the reply text to leResposta,
 * which splits it with corta at section, record and field separators. Parsing throws ErroPrograma
 * on a short reply, and the session state only takes the new tables after leResposta returns;
 * clientesDe later filters the stored clients by wallet.
 */
#include "portal/Diretorio.h"

#include "platform/ErrorCodes.h"
#include "portal/Resposta.h"

#include <string_view>

namespace portal {

namespace {

const QString kErroSincronizacao = QStringLiteral("Erro durante sincronização!");

// Cuts `texto` at every `separador`, handing each piece to `usa` until it returns false.
// (std::u16string_view::find is several times faster here than QStringView::tokenize.)
template <typename Funcao>
void corta(QStringView texto, QStringView separador, Funcao usa)
{
    const std::u16string_view t(texto.utf16(), static_cast<size_t>(texto.size()));
    const std::u16string_view sep(separador.utf16(), static_cast<size_t>(separador.size()));
    size_t inicio = 0;
    for (;;) {
        // Example: "a|*+b|*+" with separator "|*+" hands "a", "b" and then an empty last piece;
        // empty text hands one empty piece, since find returns npos at once.
        const size_t fim = t.find(sep, inicio);
        const size_t tamanho = (fim == std::u16string_view::npos ? t.size() : fim) - inicio;
        if (!usa(texto.mid(static_cast<qsizetype>(inicio), static_cast<qsizetype>(tamanho))) || fim == std::u16string_view::npos)
            return;
        inicio = fim + sep.size();
    }
}

// Splits one section into records and each record into fields, handing the first `minimo`
// fields of every record to `usa`. An empty section holds no records.
template <typename Funcao>
void paraCadaRegistro(QStringView secao, qsizetype minimo, Funcao usa)
{
    // Without this guard corta would still hand one empty record, which has one field and would
    // fail the field count below.
    if (secao.isEmpty())
        return;
    corta(secao, kRegistro, [&](QStringView registro) {
        QStringView campos[3];
        qsizetype n = 0;
        // Collection stops once `minimo` fields are in, so extra fields are ignored:
        // "7>@%12>@%Ana>@%x" with minimo 3 gives 7, 12 and Ana.
        corta(registro, kCampo, [&](QStringView campo) {
            campos[n++] = campo;
            return n < minimo;
        });
        // Any record, including an empty one left by a trailing record separator, must hold
        // `minimo` fields or the whole reply is refused.
        if (n < minimo)
            throw plataforma::ErroPrograma(plataforma::CodigoErro::IndiceForaDoIntervalo);
        usa(registro, campos);
        return true;
    });
}

} // namespace

// One cache file per office and kind: office 42 with wallets gives pathUser + "c42sinc.rtx",
// otherwise "c42sincu.rpx".
QString Diretorio::arquivoCache(bool pCarteiras) const
{
    return m_ctx.pathUser + QStringLiteral("c") + QString::number(m_ctx.estado.lngID_Contador)
        + (pCarteiras ? QStringLiteral("sinc.rtx") : QStringLiteral("sincu.rpx"));
}

TabelasDiretorio Diretorio::leResposta(const QString &resposta, bool &temCarteira, QString &erro)
{
    TabelasDiretorio t;
    const QStringView corpo(resposta);
    QStringView secoes[4];
    qsizetype n = 0;
    // Section 0 is the marker line, and sections 1, 2 and 3 hold wallets, clients and users;
    // splitting stops after four pieces, so text after a fourth separator is not read.
    corta(corpo, kSecao, [&](QStringView secao) {
        secoes[n++] = secao;
        return n < 4;
    });

    // wallets
    if (n < 2)
        throw plataforma::ErroPrograma(plataforma::CodigoErro::IndiceForaDoIntervalo);
    // A section that is exactly "4" means no wallets; each empty branch overwrites erro, so when
    // several tables are empty the last message wins.
    if (secoes[1] == u"4") {
        erro = QStringLiteral("Não existem carteiras cadastradas!");
        temCarteira = false;
    } else {
        temCarteira = true;
        paraCadaRegistro(secoes[1], 2, [&](QStringView, const QStringView *c) {
            t.carteiras.append({c[0].toString(), c[1].toString()});
        });
    }

    // clients
    if (n < 3)
        throw plataforma::ErroPrograma(plataforma::CodigoErro::IndiceForaDoIntervalo);
    if (secoes[2] == u"5") {
        erro = QStringLiteral("Não existem clientes cadastrados!");
    } else {
        paraCadaRegistro(secoes[2], 3, [&](QStringView registro, const QStringView *c) {
            LinhaCliente linha;
            linha.id = c[0].toString();
            linha.carteira = c[1].toString();
            linha.nome = c[2].toString();
            // The wallet number is parsed apart from the kept text: " 12 " gives 12 with
            // carteiraValida true, while "" or "x" leaves it false, so clientesDe never matches
            // that client.
            linha.carteiraNumero = c[1].trimmed().toLongLong(&linha.carteiraValida);
            t.clientes.append(std::move(linha));
            t.RegistrosClientes.append(registro.toString());
        });
    }

    // users
    if (n < 4)
        throw plataforma::ErroPrograma(plataforma::CodigoErro::IndiceForaDoIntervalo);
    if (secoes[3] == u"6") {
        erro = QStringLiteral("Não existem usuarios cadastrados!");
    } else {
        paraCadaRegistro(secoes[3], 2, [&](QStringView, const QStringView *c) {
            t.usuarios.append({c[0].toString(), c[1].toString()});
        });
    }
    return t;
}

bool Diretorio::Sincroniza(bool &pAtualiza, bool pCarteiras, const QString &)
{
    pAtualiza = true;
    EstadoSessao &e = m_ctx.estado;
    try {
        const QString cache = arquivoCache(pCarteiras);
        const QByteArray bytes = m_ctx.pedeBytes(QStringLiteral("printer/sincroniza.asp?")
                                                 + QStringLiteral("s=") + QString::number(e.lngSessao)
                                                 + QStringLiteral("&l=") + QString::number(e.lngLogin_ID)
                                                 + (pCarteiras ? QStringLiteral("&c=1") : QStringLiteral("&u=1")));
        const QString &resposta = e.UltimaResposta;
        const plataforma::FalhaHttp transporte = m_ctx.falhaDoPedido();
        if (transporte.falhou()) {
            // An outage is told as one: never the text of an earlier, unrelated failure.
            m_ctx.erro = classURL::DescreveFalha(transporte) + kQuebraLinha.toString() + kErroSincronizacao;
            return false;
        }
        // A reply not starting with the system name is a portal message: with a line break its
        // second line becomes erro, and the sync notice is appended.
        if (!comecaComMarcador(resposta, m_ctx.sistema)) {
            if (resposta.contains(kQuebraLinha))
                m_ctx.erro = Partes::linhas(resposta).valor(1);
            m_ctx.erro += kQuebraLinha.toString() + kErroSincronizacao;
            return false;
        }
        if (!m_ctx.servicos.fso.gravaBytes(cache, bytes))
            throw plataforma::ErroPrograma(plataforma::CodigoErro::PermissaoNegada);

        // This is stricter than the prefix test, because section 0 must equal the system name
        // exactly: "XY|*+..." fails when sistema is "X". This return comes after the cache write
        // and leaves erro as it was.
        const qsizetype fimSecao0 = resposta.indexOf(kSecao);
        if (QStringView(resposta).left(fimSecao0 < 0 ? resposta.size() : fimSecao0) != m_ctx.sistema)
            return false;

        // Tables are replaced only when the whole reply could be read.
        bool temCarteira = e.TemCarteira;
        TabelasDiretorio tabelas = leResposta(resposta, temCarteira, m_ctx.erro);
        e.Tabelas = std::move(tabelas);
        e.TemCarteira = temCarteira;
        return true;
    } catch (const plataforma::ErroPrograma &) {
        // A failed cache write or a malformed reply lands here; the notice is appended to what
        // erro already holds, such as an empty-table message from leResposta.
        m_ctx.erro += kQuebraLinha.toString() + kErroSincronizacao;
        return false;
    }
}

QList<LinhaTabela> Diretorio::clientesDe(const TabelasDiretorio &tabelas, qint64 vCarteira)
{
    const QList<LinhaCliente> &clientes = tabelas.clientes;
    QList<LinhaTabela> saida;
    // A positive wallet number filters by the parsed number; zero or negative returns every client
    // in order. For example, 12 keeps only the clients whose wallet field reads 12.
    if (vCarteira > 0) {
        for (const LinhaCliente &c : clientes)
            if (c.carteiraValida && c.carteiraNumero == vCarteira)
                saida.append({c.id, c.nome});
        return saida;
    }
    saida.reserve(clientes.size());
    for (const LinhaCliente &c : clientes)
        saida.append({c.id, c.nome});
    return saida;
}

} // namespace portal
