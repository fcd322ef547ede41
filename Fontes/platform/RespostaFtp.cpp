/*
 * Splits libcurl's FTP header lines into whole replies and reads the folder out of a 257 reply.
 * The caller keeps `lendo` between calls of acrescentaLinhaFtp, so an unfinished multi-line reply
 * carries over from one line to the next.
 */
#include "RespostaFtp.h"

#include <algorithm>

namespace plataforma {

void acrescentaLinhaFtp(QByteArrayView linha, QList<QByteArray> &respostas, QByteArray &lendo)
{
    const QByteArray l = linha.toByteArray().trimmed();
    const bool comCodigo = l.size() >= 3 && std::all_of(l.cbegin(), l.cbegin() + 3, [](char c) { return c >= '0' && c <= '9'; });
    const bool ultima = comCodigo && (l.size() == 3 || l.at(3) == ' ');
    if (lendo.isEmpty()) {
        if (ultima)
            respostas << l;
        else if (comCodigo && l.at(3) == '-')
            lendo = l;
    } else {
        lendo += ' ' + l;
        // Only the code that opened the reply closes it: while a "230-" reply is open, a line "150
        // x" is joined as text and the reply stays open.
        if (ultima && l.left(3) == lendo.left(3)) {
            respostas << lendo;
            lendo.clear();
        }
    }
}

QByteArray pastaDaResposta257(const QByteArray &resposta)
{
    const qsizetype abre = resposta.indexOf('"');
    QByteArray caminho;
    if (abre < 0)
        return caminho;
    for (qsizetype i = abre + 1; i < resposta.size(); ++i) {
        if (resposta.at(i) == '"') {
            if (i + 1 < resposta.size() && resposta.at(i + 1) == '"') {
                caminho += '"';
                ++i;
                continue;
            }
            break;
        }
        caminho += resposta.at(i);
    }
    return caminho;
}

} // namespace plataforma
