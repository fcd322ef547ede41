// The FTP server's reply lines as libcurl hands them over, and the folder of a "257" reply.
#include "BancadaFuzz.h"

#include "platform/RespostaFtp.h"

namespace {

bool codigo(const QByteArray &resposta)
{
    return resposta.size() >= 3 && std::isdigit(static_cast<unsigned char>(resposta.at(0)))
        && std::isdigit(static_cast<unsigned char>(resposta.at(1)))
        && std::isdigit(static_cast<unsigned char>(resposta.at(2)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QByteArray corpo = fuzz::bytes(dados, tamanho);

    // line by line, each with its line break, as the header callback gets them
    QList<QByteArray> respostas;
    QByteArray lendo;
    qsizetype inicio = 0;
    while (inicio < corpo.size()) {
        qsizetype fim = corpo.indexOf('\n', inicio);
        fim = fim < 0 ? corpo.size() : fim + 1;
        const qsizetype antes = respostas.size();
        plataforma::acrescentaLinhaFtp(QByteArrayView(corpo).sliced(inicio, fim - inicio), respostas, lendo);
        FUZZ_EXIGE(respostas.size() - antes <= 1);
        inicio = fim;
    }
    // every reply kept starts with its code, and a multi-line one is still being read only
    // after its "nnn-" line
    for (const QByteArray &r : respostas) {
        FUZZ_EXIGE(codigo(r));
        FUZZ_EXIGE(plataforma::pastaDaResposta257(r).size() <= r.size());
    }
    FUZZ_EXIGE(lendo.isEmpty() || (codigo(lendo) && lendo.at(3) == '-'));

    // a folder name the server quotes comes back as it was, whatever it holds but line breaks
    QByteArray pasta = corpo;
    pasta.replace('\r', ' ').replace('\n', ' ');
    QByteArray citada = pasta;
    citada.replace('"', "\"\"");
    FUZZ_EXIGE(plataforma::pastaDaResposta257("257 \"" + citada + "\" is the current directory") == pasta);
    return 0;
}
