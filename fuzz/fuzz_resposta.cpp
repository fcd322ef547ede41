// Reply framing, the Windows-1252 codec, the query-value encoders and the FTP host text: the
// pieces every portal reader stands on.
#include "BancadaFuzz.h"

#include "platform/Ansi.h"
#include "platform/ErrorCodes.h"
#include "portal/EnderecoFtp.h"
#include "portal/Resposta.h"
#include "portal/classURL.h"

namespace {

using portal::Partes;

void confereCorte(const QString &texto, QStringView separador)
{
    const Partes partes = Partes::corta(texto, separador);
    if (texto.isEmpty()) {
        FUZZ_EXIGE(partes.vazio());
        return;
    }
    // the parts put back together are the reply, and there is one more part than separators
    FUZZ_EXIGE(partes.lista().join(separador.toString()) == texto);
    FUZZ_EXIGE(partes.tamanho() == texto.count(separador.toString()) + 1);
    FUZZ_EXIGE(partes.valor(partes.tamanho()).isEmpty());
    bool lancou = false;
    try {
        partes.exige(partes.tamanho());
    } catch (const plataforma::ErroPrograma &e) {
        lancou = e.codigo() == static_cast<int>(plataforma::CodigoErro::IndiceForaDoIntervalo);
    }
    FUZZ_EXIGE(lancou);
}

bool hexMaiusculo(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

bool naoReservado(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
        || QStringView(u"-._~").contains(c);
}

// Undoes %XX (and "+" for a blank when `mais`), as the portal's query decoder does.
QByteArray decodifica(const QString &valor, bool mais)
{
    QByteArray saida;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if (c == QLatin1Char('%')) {
            FUZZ_EXIGE(i + 2 < valor.size());
            FUZZ_EXIGE(hexMaiusculo(valor.at(i + 1)) && hexMaiusculo(valor.at(i + 2)));
            const int codigo = valor.mid(i + 1, 2).toInt(nullptr, 16);
            saida.append(static_cast<char>(codigo));
            i += 2;
        } else if (mais && c == QLatin1Char('+')) {
            saida.append(' ');
        } else {
            FUZZ_EXIGE(c.unicode() < 0x80);
            saida.append(static_cast<char>(c.unicode()));
        }
    }
    return saida;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::Bancada::uma();
    const QByteArray corpo = fuzz::bytes(dados, tamanho);

    // Windows-1252: one character per byte, and back to the same bytes
    const QString resposta = plataforma::deAnsi(corpo);
    FUZZ_EXIGE(resposta.size() == corpo.size());
    FUZZ_EXIGE(plataforma::paraAnsi(resposta) == corpo);

    for (QStringView separador : {portal::kQuebraLinha, portal::kSecao, portal::kRegistro, portal::kCampo,
                                  QStringView(u";"), QStringView(u"-*=")})
        confereCorte(resposta, separador);

    const QString resto = portal::aposPrimeiraLinha(resposta);
    const qsizetype quebra = resposta.indexOf(portal::kQuebraLinha);
    FUZZ_EXIGE(quebra < 0 ? resto.isEmpty() : resposta.endsWith(resto) && resto.size() == resposta.size() - quebra - 2);
    FUZZ_EXIGE(portal::comecaComMarcador(resposta, fuzz::kSistema) == resposta.startsWith(fuzz::kSistema));

    // what the user typed, any Unicode: the encoders carry its Windows-1252 bytes whole
    const QString digitado = QString::fromUtf8(corpo);
    const QByteArray ansi = plataforma::paraAnsi(digitado);
    const QString valor = classURL::CodificaValor(digitado);
    for (const QChar c : valor)
        FUZZ_EXIGE(naoReservado(c) || c == u'%');
    FUZZ_EXIGE(decodifica(valor, false) == ansi);
    FUZZ_EXIGE(decodifica(classURL::CodificaURL(digitado), true) == ansi);

    // the FTP host text: the port split off is a real one, and the host came from the text
    const portal::EnderecoFtp endereco = portal::enderecoFtp(resposta);
    FUZZ_EXIGE(endereco.porta >= 1);
    FUZZ_EXIGE(resposta.contains(endereco.host));
    return 0;
}
