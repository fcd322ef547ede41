#pragma once
// The libcurl side of OpcoesTls, for CurlHttp and CurlFtp only.
#include "Tls.h"

#include <QByteArray>

#include <curl/curl.h>

namespace plataforma {

class ConfiancaTls {
public:
    explicit ConfiancaTls(OpcoesTls opcoes = {}) : m_opcoes(std::move(opcoes)) {}

    const OpcoesTls &opcoes() const { return m_opcoes; }
    // Certificates checked against the system's authorities plus the extra file. An extra file
    // that cannot be read is handed to libcurl as it is, so the handshake fails naming it instead
    // of quietly trusting less.
    void aplica(CURL *easy);

private:
    OpcoesTls m_opcoes;
    bool m_lido = false;
    QByteArray m_autoridades;   // the system's bundle and the extra file, in PEM
};

// Why a transfer that ended in `codigo` did not pass its TLS check; Nenhum when it was no TLS matter.
MotivoTls motivoTls(CURL *easy, CURLcode codigo, const char *erro);
bool eFalhaTls(CURLcode codigo);

} // namespace plataforma
