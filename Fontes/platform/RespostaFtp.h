#pragma once
// The FTP server's reply lines as libcurl hands them over, one by one, and the folder a "257"
// reply names. Kept apart from the adapter so the reading can be tried on any bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace plataforma {

// Adds one line to the replies of a step. A reply ends at "nnn " (or a bare "nnn"); a multi-line
// one starts "nnn-" and is kept in `lendo`, its lines joined by blanks, until its last line.
// Lines without a code outside a multi-line reply are not replies (libcurl makes up a few).
void acrescentaLinhaFtp(QByteArrayView linha, QList<QByteArray> &respostas, QByteArray &lendo);

// The folder of a `257 "/path"` reply, a doubled quote standing for one; empty without quotes.
QByteArray pastaDaResposta257(const QByteArray &resposta);

} // namespace plataforma
