#pragma once
// UI services on Qt Widgets: the real message boxes, save dialog, cursor and shell.
#include "UiServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTranslator>
#include <QUrl>
#include <functional>
#include <memory>

class QFileDialog;
class QMessageBox;

namespace plataforma {

class WidgetUi final : public UiServices {
public:
    // `relogioMs`: a monotonic clock in milliseconds for cedeVez (tests fix it); the system's by default.
    explicit WidgetUi(std::function<qint64()> relogioMs = {});

    // How long a file or address handed to xdg-open is watched for its "no program" answer; a
    // viewer still running after it counts as opened.
    void defineEsperaAbrir(int milissegundos) { m_esperaAbrirMs = milissegundos; }

    // Loads Qt's own Brazilian-Portuguese translations into the application (which owns them);
    // null when the system has none (Debian: qt6-translations-l10n).
    static QTranslator *instalaTraducoesQt(QCoreApplication &app);

    // The box and the save dialog as they are shown, before they run (the screenshot tool grabs them).
    static std::unique_ptr<QMessageBox> montaCaixa(const Caixa &caixa);
    static std::unique_ptr<QFileDialog> montaDialogoSalvar(const DialogoSalvar &dialogo);

    Resposta mensagem(const Caixa &caixa) override;
    ResultadoSalvar salvarArquivo(const DialogoSalvar &dialogo) override;
    void cursorOcupado(bool ocupado) override;
    void processaEventos() override;
    void cedeVez(Vez vez = Vez::Tudo) override;
    void espera(int milissegundos) override;
    bool abreDocumento(const QString &caminho) override;
    bool abreEndereco(const QString &url) override;
    bool iniciaProcesso(const QString &programa, const QStringList &argumentos) override;

private:
    qint64 agoraMs() const { return m_relogioMs ? m_relogioMs() : m_desdeInicio.elapsed(); }

    // `alvo`: the path or address as xdg-open takes it; `url`: the same for Qt's own opener.
    bool abreNoSistema(const QString &alvo, const QUrl &url);

    int m_ocupado = 0;
    int m_esperaAbrirMs = 2000;
    std::function<qint64()> m_relogioMs;
    QElapsedTimer m_desdeInicio;
    qint64 m_ultimaVezMs = 0;
};

} // namespace plataforma
