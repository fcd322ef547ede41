#pragma once
// What every fuzz target shares: a reply handed to the reader as the portal's body, platform
// doubles that never block or show anything, and one temporary program folder per process.
#include "platform/Servicos.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <memory>

namespace fuzz {

// The fuzzer's bytes as the portal would send them.
inline QByteArray bytes(const uint8_t *dados, size_t tamanho)
{
    return QByteArray(reinterpret_cast<const char *>(dados), static_cast<qsizetype>(tamanho));
}

// An invariant the reader broke: libFuzzer keeps the input and reports it.
#define FUZZ_EXIGE(condicao)                                                                  \
    do {                                                                                      \
        if (!(condicao)) {                                                                    \
            std::fprintf(stderr, "%s:%d: invariante falhou: %s\n", __FILE__, __LINE__, #condicao); \
            std::abort();                                                                     \
        }                                                                                     \
    } while (0)

// Every GET answers the body set last, whatever the address.
class HttpFixo final : public plataforma::HttpClient {
public:
    QByteArray corpo;
    int pedidos = 0;
    QByteArray get(const QByteArray &) override
    {
        ++pedidos;
        return corpo;
    }
};

// Answers OK to every box, cancels every dialog, never waits.
class UiMuda final : public plataforma::UiServices {
public:
    int caixas = 0;
    plataforma::Resposta mensagem(const plataforma::Caixa &) override
    {
        ++caixas;
        return plataforma::Resposta::Ok;
    }
    plataforma::ResultadoSalvar salvarArquivo(const plataforma::DialogoSalvar &) override { return {true, {}}; }
    void cursorOcupado(bool) override {}
    void processaEventos() override {}
    void cedeVez(plataforma::Vez) override {}
    void espera(int) override {}
    bool abreDocumento(const QString &) override { return false; }
    bool abreEndereco(const QString &) override { return false; }
    bool iniciaProcesso(const QString &, const QStringList &) override { return false; }
};

// A fixed day, so a reply carrying it passes the date check.
class RelogioFixo final : public plataforma::Clock {
public:
    QDateTime agora() const override;
};
inline constexpr char kHojeTexto[] = "15/03/2024";

// No FTP server at all.
class FtpAusente final : public plataforma::FtpClient {
public:
    bool abreSessao(plataforma::AcessoFtp) override { return false; }
    bool conecta(const QString &, quint16, const QString &, const QString &) override { return false; }
    bool mudaDiretorio(const QString &) override { return false; }
    bool leDiretorio(QString *) override { return false; }
    bool abreEnvio(const QString &) override { return false; }
    bool escreve(QByteArrayView) override { return false; }
    bool concluiEnvio() override { return false; }
    void fechaArquivo() override {}
    bool baixa(const QString &, const QString &) override { return false; }
    bool apaga(const QString &) override { return false; }
    void fecha() override {}
    plataforma::FalhaFtp ultimaFalha() const override { return {}; }
};

// The doubles and a program folder of this process, made once and kept for every input.
struct Bancada {
    QString pathUser;   // ends with "/"
    std::unique_ptr<plataforma::SettingsStore> config;
    plataforma::FileService fso;
    UiMuda ui;
    RelogioFixo relogio;
    HttpFixo http;
    FtpAusente ftp;
    plataforma::Servicos servicos{*config, fso, ui, relogio, http, ftp};

    static Bancada &uma();

private:
    Bancada();
};

inline const QString kSistema = QStringLiteral("Vorlin Printer");

} // namespace fuzz
