#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace plataforma {

namespace {

const QString kOrganizacao = QStringLiteral("VorlinPrinter");

QString chaveCompleta(const QString &secao, const QString &chave)
{
    return secao + QLatin1Char('/') + chave;
}

// A settings file far larger than anything the program writes is renamed beside itself before
// QSettings reads it: parsing tens of megabytes costs seconds at every read. The new name, or
// empty when the file was left where it was.
QString afastaSeGrande(const QString &caminho)
{
    const QFileInfo info(caminho);
    if (!info.isFile() || info.size() <= SettingsStore::kTamanhoMaximo)
        return {};
    QString destino = caminho + QStringLiteral(".grande");
    for (int n = 2; QFileInfo::exists(destino); ++n)
        destino = caminho + QStringLiteral(".grande-%1").arg(n);
    return QFile::rename(caminho, destino) ? destino : QString();
}

} // namespace

SettingsStore::SettingsStore(const QString &aplicacao)
{
    // Where QSettings keeps this application's file, asked of a name that has no file, so that
    // nothing is parsed before the size check.
    const QString pasta = QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganizacao,
                                              aplicacao + QStringLiteral(".sonda"))
                                        .fileName())
                              .absolutePath();
    m_afastado = afastaSeGrande(pasta + QLatin1Char('/') + aplicacao + QStringLiteral(".ini"));
    m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kOrganizacao, aplicacao);
}

std::unique_ptr<SettingsStore> SettingsStore::emArquivo(const QString &caminhoIni)
{
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->m_afastado = afastaSeGrande(caminhoIni);
    store->m_settings = std::make_unique<QSettings>(caminhoIni, QSettings::IniFormat);
    return store;
}

QString SettingsStore::avisoAfastado() const
{
    if (m_afastado.isEmpty())
        return {};
    return QStringLiteral("O arquivo de configurações\r\n%1\r\ntem mais de 1 MB e não foi lido: foi guardado como\r\n%2\r\n"
                          "O programa começa com as configurações iniciais; entre no portal de novo.")
        .arg(QDir::toNativeSeparators(m_settings->fileName()), QDir::toNativeSeparators(m_afastado));
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::le(const QString &secao, const QString &chave, const QString &padrao) const
{
    m_settings->sync();
    const QVariant valor = m_settings->value(chaveCompleta(secao, chave));
    if (!valor.isValid())
        return padrao;
    // A hand-edited list ("a, b") reads back as a list: keep its text.
    if (valor.typeId() == QMetaType::QStringList)
        return valor.toStringList().join(QStringLiteral(", "));
    return valor.toString();
}

void SettingsStore::grava(const QString &secao, const QString &chave, const QString &valor)
{
    const QString completa = chaveCompleta(secao, chave);
    // The same text again leaves the file alone: a write locks and flushes it to the disk, and
    // start-up writes keys that rarely change.
    m_settings->sync();
    const QVariant atual = m_settings->value(completa);
    if (atual.isValid() && atual.typeId() == QMetaType::QString && atual.toString() == valor)
        return;
    m_settings->setValue(completa, valor);
    m_settings->sync();
}

bool SettingsStore::existe(const QString &secao, const QString &chave) const
{
    m_settings->sync();
    return m_settings->contains(chaveCompleta(secao, chave));
}

QString SettingsStore::caminhoArquivo() const
{
    return m_settings->fileName();
}

} // namespace plataforma
