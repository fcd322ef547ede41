#pragma once
// The settings of encrypted transport ("Config"/"CAFile" and "Config"/"FtpTLS"), read from the
// user's settings file or, when it does not set them, from the system-wide one.
#include "platform/SettingsStore.h"
#include "platform/Tls.h"

namespace portal {

// "FtpTLS": empty or "0" never, "1" when the server offers it, anything else required (a value
// mistyped for "2" must not send the account's password in clear).
plataforma::FtpTls ModoFtpTls(const QString &valor);

plataforma::OpcoesTls SegurancaConfigurada(const plataforma::SettingsStore &config);

} // namespace portal
