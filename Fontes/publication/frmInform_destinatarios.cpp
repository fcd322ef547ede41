// The recipients part of the publication dialog.
#include "publication/frmInform_destinatarios.h"

#include "publication/frmInform_figuras.h"
#include "shell/classAmbiente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

using publicacao::DadosArquivo;
using publicacao::IdsDoItem;
using publicacao::UsuarioPortal;

namespace {

// the check state last seen, so that only a change of the check counts as an item-check
constexpr int kMarcaVista = Qt::UserRole + 1;

// Only Qt::Checked counts; a partially checked item reads as unchecked.
bool marcado(const QListWidgetItem *item)
{
    return item->checkState() == Qt::Checked;
}

void marca(QListWidgetItem *item, bool sim)
{
    item->setCheckState(sim ? Qt::Checked : Qt::Unchecked);
}

// Each control is made a child of pai, so the dialog's destruction deletes it, and it is named
// from the Latin-1 literal for lookup by object name.
template <typename T>
T *controle(QWidget &pai, const char *nome)
{
    auto *w = new T(&pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

QLabel *rotulo(QWidget &pai, const char *nome, const QString &texto)
{
    auto *l = controle<QLabel>(pai, nome);
    l->setText(texto);
    return l;
}

QCheckBox *caixa(QWidget &pai, const char *nome, const QString &texto)
{
    auto *c = controle<QCheckBox>(pai, nome);
    c->setText(texto);
    return c;
}

// A client id in a user item's text against a client's id, compared as numbers.
bool mesmoCliente(const QString &parte, qint32 cliente)
{
    bool ok = false;
    // Blanks around the number are ignored, so a part " 042 " matches client 42; text that is not
    // a number never matches.
    const qint32 v = parte.trimmed().toInt(&ok);
    return ok && v == cliente;
}

// Ends the mark-all walk even when a step of it fails.
struct FimMarcandoTodos {
    // Holds a reference, so the flag must outlive this guard; here it is a member of the
    // surrounding object.
    bool &flag;
    // Clearing in the destructor resets the flag on any exit from the scope, including an
    // exception thrown by a step.
    ~FimMarcandoTodos() { flag = false; }
};

} // namespace

// The dialog becomes the QObject parent and so owns this part; every widget is built before the
// constructor returns.
InformDestinatarios::InformDestinatarios(ContextoInform &contexto, QWidget &dialogo)
    : QObject(&dialogo), m_ctx(contexto)
{
    Monta(dialogo);
}

// All widgets are created first and the signals are connected last, so building the dialog fires
// no handler.
void InformDestinatarios::Monta(QWidget &dialogo)
{
    c.picLogo = controle<QLabel>(dialogo, "picLogo");
    c.picLogo->setToolTip(QStringLiteral("Dê dois cliques sobre esta para atualizar Logo/Carteiras/Clientes"));
    c.picLogo->setAlignment(Qt::AlignCenter);
    // Routes the label's events through eventFilter, which is the only place a double-click on the
    // logo is seen.
    c.picLogo->installEventFilter(this);
    coloca(c.picLogo, 120, 60, 3630, 1245);

    c.iblCarteira = rotulo(dialogo, "iblCarteira", QStringLiteral("Carteira:"));
    coloca(c.iblCarteira, 120, 1350, 3630, 210);
    c.cboCarteira = controle<QComboBox>(dialogo, "cboCarteira");
    c.cboCarteira->setPlaceholderText(QStringLiteral("Selecione uma Carteira"));
    coloca(c.cboCarteira, 120, 1560, 3630, 315);

    c.iblClientes = rotulo(dialogo, "iblClientes", QStringLiteral("Clientes:"));
    coloca(c.iblClientes, 120, 1920, 3630, 210);
    c.lstClientes = controle<QListWidget>(dialogo, "lstClientes");
    coloca(c.lstClientes, 120, 2160, 3630, 6270);

    c.chkEmailTodos = caixa(dialogo, "chkEmailTodos", QStringLiteral("Enviar aviso por email"));
    c.chkEmailTodos->setToolTip(QStringLiteral("Enviar e-mail de aviso para o(s) cliente(s)"));
    coloca(c.chkEmailTodos, 3870, 960, 3630, 255);
    c.chkMarcarClientes = caixa(dialogo, "chkMarcarClientes", QStringLiteral("Marcar/desmarcar todos os clientes"));
    coloca(c.chkMarcarClientes, 3870, 1320, 3630, 255);
    c.chkMarcarUsuarios = caixa(dialogo, "chkMarcarUsuarios", QStringLiteral("Marcar/desmarcar todos os usuários"));
    coloca(c.chkMarcarUsuarios, 3870, 1620, 3630, 255);

    c.lblUsuarios = rotulo(dialogo, "lblUsuarios", QStringLiteral("Permissão de Acesso:"));
    coloca(c.lblUsuarios, 3870, 1920, 3630, 210);
    c.lstUsuarios = controle<QListWidget>(dialogo, "lstUsuarios");
    // the ids after the blanks stay out of sight
    c.lstUsuarios->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.lstUsuarios->setTextElideMode(Qt::ElideNone);
    coloca(c.lstUsuarios, 3870, 2160, 3630, 6270);

    // currentIndexChanged also fires on programmatic changes, which is why adding and clearing the
    // combo block its signals.
    connect(c.cboCarteira, &QComboBox::currentIndexChanged, this, [this] { cboCarteira_Click(); });
    // itemChanged fires for any change of item data, not only the check; itemMudou filters out
    // everything but a real check change.
    connect(c.lstClientes, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { itemMudou(c.lstClientes, item, &InformDestinatarios::lstClientes_ItemCheck); });
    connect(c.lstUsuarios, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { itemMudou(c.lstUsuarios, item, &InformDestinatarios::lstUsuarios_ItemCheck); });
    connect(c.chkMarcarClientes, &QCheckBox::clicked, this, [this] { chkMarcarClientes_Click(); });
    connect(c.chkMarcarUsuarios, &QCheckBox::clicked, this, [this] { chkMarcarUsuarios_Click(); });
}

// Compares the check state with the one stored under kMarcaVista and calls the handler only on a
// difference: an item stored as false and now checked calls evento with its row, while a text
// change on that checked item does nothing.
void InformDestinatarios::itemMudou(QListWidget *lista, QListWidgetItem *item,
                                    void (InformDestinatarios::*evento)(int))
{
    const bool agora = marcado(item);
    if (item->data(kMarcaVista).toBool() == agora)
        return;
    {
        // Storing the new state is itself an item change; blocking the list keeps that store from
        // emitting itemChanged back into this method.
        const QSignalBlocker bloqueio(lista);
        item->setData(kMarcaVista, agora);
    }
    (this->*evento)(lista->row(item));
}

bool InformDestinatarios::eventFilter(QObject *objeto, QEvent *evento)
{
    // Returning true consumes the double-click so the label does nothing else with it; other
    // events go to the default filter.
    if (objeto == c.picLogo && evento->type() == QEvent::MouseButtonDblClick) {
        picLogo_DblClick();
        return true;
    }
    return QObject::eventFilter(objeto, evento);
}

// IdsCarteira is kept parallel to the combo: entry i holds the id of the combo row i, which
// cboCarteira_Click relies on.
void InformDestinatarios::AdicionaItem(QComboBox *combo, const QString &texto, qint32 id)
{
    const QSignalBlocker bloqueio(combo);
    const int antes = combo->currentIndex();
    combo->addItem(texto, id);
    IdsCarteira.resize(combo->count());
    IdsCarteira[combo->count() - 1] = id;
    // adding to an empty combo would select the item; a selection is only ever made on purpose
    combo->setCurrentIndex(antes);
}

// Items are checkable but not editable, and keep their id under Qt::UserRole.
void InformDestinatarios::AdicionaItem(QListWidget *lista, const QString &texto, qint32 id)
{
    auto *item = new QListWidgetItem(texto);
    item->setData(Qt::UserRole, id);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    // The stored state starts as false to match the unchecked box, so the first check counts as a
    // change.
    item->setData(kMarcaVista, false);
    lista->addItem(item);
}

// The item is found as the last row because AdicionaItem always appends.
void InformDestinatarios::AdicionaUsuario(const UsuarioPortal &usuario)
{
    AdicionaItem(c.lstUsuarios, usuario.texto(), usuario.id.toInt());
    QListWidgetItem *item = c.lstUsuarios->item(c.lstUsuarios->count() - 1);
    // the list does not scroll sideways (the ids would show): a long name or e-mail is read in the tip
    item->setToolTip(usuario.visivel());
    // Checking a master emits itemChanged, which reaches lstUsuarios_ItemCheck through itemMudou
    // and saves the checked users.
    if (usuario.master())
        marca(item, true);
}

// Each step runs through m_ctx.passo under the same procedure name; the portfolio and client steps
// run only after a successful sync, and the logo step runs either way.
void InformDestinatarios::CarregaInicial()
{
    const char *const proc = "Form_Load";
    classAmbiente &a = m_ctx.ambiente;
    bool sincronizado = false;
    m_ctx.passo(proc, [&] {
        bool atualiza = false;
        // atualiza is false here; the logo double-click passes true to force a refresh.
        sincronizado = a.Sincroniza(atualiza, true);
        if (!sincronizado)
            m_ctx.mostra(a.Erro(), plataforma::Icone::Informacao);
    });
    if (sincronizado) {
        m_ctx.passo(proc, [&] { CarregaCarteiras(); });
        // selecting "Todas Carteiras" loads every client
        m_ctx.passo(proc, [&] {
            // Moving from no selection to index 0 emits currentIndexChanged, which runs
            // cboCarteira_Click with the id at row 0.
            if (c.cboCarteira->count() > 0)
                c.cboCarteira->setCurrentIndex(0);
        });
        m_ctx.passo(proc, [&] { CarregaClientes(0); });
    }
    m_ctx.passo(proc, [&] { CarregaLogo(false); });
}

void InformDestinatarios::CarregaCarteiras()
{
    classAmbiente &a = m_ctx.ambiente;
    // A logo type of "P" gets the full-width box; any other value gets a smaller box placed
    // further in.
    if (a.TpLogo == QLatin1String("P"))
        coloca(c.picLogo, 120, 60, 3630, 1245);
    else
        coloca(c.picLogo, 480, 240, 2965, 870);

    // Without portfolios the combo and its label are hidden and the client list moves up and grows
    // to take their place.
    if (!a.TemCarteira) {
        c.iblCarteira->setVisible(false);
        c.cboCarteira->setVisible(false);
        coloca(c.iblClientes, 120, 1320, 3630, 210);
        coloca(c.lstClientes, 120, 1560, 3630, 6810);
        return;
    }
    coloca(c.iblClientes, 120, 1920, 3630, 210);
    coloca(c.lstClientes, 120, 2160, 3630, 6270);
    c.iblCarteira->setVisible(true);
    c.cboCarteira->setVisible(true);
    {
        // Clearing with signals blocked keeps cboCarteira_Click from running against the old
        // IdsCarteira.
        const QSignalBlocker bloqueio(c.cboCarteira);
        c.cboCarteira->clear();
    }
    IdsCarteira.clear();

    // Row 0 is always the all-portfolios entry, with id -1.
    AdicionaItem(c.cboCarteira, QStringLiteral("Todas Carteiras"), -1);
    for (const portal::LinhaTabela &carteira : a.Carteiras())
        AdicionaItem(c.cboCarteira, carteira.nome, carteira.id.toInt());
}

void InformDestinatarios::cboCarteira_Click()
{
    // a failure here is ignored: the list keeps what it shows
    try {
        const int posicao = c.cboCarteira->currentIndex();
        // An index of -1 means nothing is selected; the upper bound guards against IdsCarteira
        // being out of step with the combo.
        if (posicao < 0 || posicao >= IdsCarteira.size())
            return;
        CarregaClientes(IdsCarteira.at(posicao));
    } catch (...) {
    }
}

// The user list is cleared too, since it only holds users of checked clients in the list being
// replaced.
void InformDestinatarios::CarregaClientes(qint64 carteira)
{
    c.lstClientes->clear();
    c.lstUsuarios->clear();
    for (const portal::LinhaTabela &cliente : m_ctx.ambiente.Clientes(carteira))
        AdicionaItem(c.lstClientes, cliente.nome, cliente.id.toInt());
}

void InformDestinatarios::LimpaUsuarios()
{
    c.lstUsuarios->clear();
}

void InformDestinatarios::lstClientes_ItemCheck(int item)
{
    m_ctx.passo("lstClientes_ItemCheck", [&] {
        QListWidgetItem *cliente = c.lstClientes->item(item);
        if (!cliente)
            return;
        const qint32 id = cliente->data(Qt::UserRole).toInt();
        // During a mark-all the per-client loading is skipped, because chkMarcarClientes_Click
        // loads every user in one go; the checked clients are still saved below.
        if (!MarcandoTodos) {
            if (marcado(cliente)) {
                for (const UsuarioPortal &u : m_ctx.portal.UsuariosDoCliente(id))
                    AdicionaUsuario(u);
            } else {
                // Walking backwards keeps takeItem from shifting rows not yet visited.
                for (int i = c.lstUsuarios->count() - 1; i >= 0; --i) {
                    if (mesmoCliente(IdsDoItem(c.lstUsuarios->item(i)->text()).cliente, id))
                        delete c.lstUsuarios->takeItem(i);
                }
            }
        }
        m_ctx.guarda([&](DadosArquivo &d) {
            // The saved list always starts with a 0 entry; with clients 7 and 12 checked it
            // becomes {0, 7, 12}, and Restaura ignores ids that are not above 0.
            d.ClientesMarcados = {0};
            for (int i = 0; i < c.lstClientes->count(); ++i) {
                if (marcado(c.lstClientes->item(i)))
                    d.ClientesMarcados << c.lstClientes->item(i)->data(Qt::UserRole).toInt();
            }
        });
    });
}

void InformDestinatarios::lstUsuarios_ItemCheck(int item)
{
    m_ctx.passo("lstUsuarios_ItemCheck", [&] {
        QListWidgetItem *usuario = c.lstUsuarios->item(item);
        if (!usuario)
            return;
        // a master user can not be unchecked
        if (!marcado(usuario) && usuario->text().contains(QStringLiteral("Master")))
            marca(usuario, true);
        m_ctx.guarda([&](DadosArquivo &d) {
            // The list always starts with an empty entry, which Restaura skips; a checked user
            // with client part "42" and user part "7" is stored as "42|7".
            d.UsuariosMarcados = {QString()};
            for (int i = 0; i < c.lstUsuarios->count(); ++i) {
                const QListWidgetItem *u = c.lstUsuarios->item(i);
                if (!marcado(u))
                    continue;
                const publicacao::IdsItemUsuario ids = IdsDoItem(u->text());
                d.UsuariosMarcados << ids.cliente + QLatin1Char('|') + ids.usuario;
            }
        });
    });
}

void InformDestinatarios::chkMarcarClientes_Click()
{
    m_ctx.passo("chkMarcarClientes_Click", [&] {
        MarcandoTodos = true;
        // From here until the step ends, lstClientes_ItemCheck skips its per-client user loading.
        const FimMarcandoTodos fim{MarcandoTodos};
        const bool todos = c.chkMarcarClientes->isChecked();
        // The users are cleared before the walk so that checking all does not add a client's users
        // twice; unchecking all leaves the list empty.
        c.lstUsuarios->clear();
        for (int i = c.lstClientes->count() - 1; i >= 0; --i)
            marca(c.lstClientes->item(i), todos);
        if (todos) {
            for (const UsuarioPortal &u : m_ctx.portal.UsuariosDeTodos(c.cboCarteira->currentIndex()))
                AdicionaUsuario(u);
        }
        c.lstClientes->update();
    });
}

void InformDestinatarios::chkMarcarUsuarios_Click()
{
    m_ctx.passo("chkMarcarUsuarios_Click", [&] {
        const bool todos = c.chkMarcarUsuarios->isChecked();
        // Unchecking a master goes through lstUsuarios_ItemCheck, which checks it again, so
        // masters stay checked after an uncheck-all.
        for (int i = c.lstUsuarios->count() - 1; i >= 0; --i)
            marca(c.lstUsuarios->item(i), todos);
    });
}

// atualiza is passed on to LogoEscritorio; the double-click on the logo passes true.
void InformDestinatarios::CarregaLogo(bool atualiza)
{
    classAmbiente &a = m_ctx.ambiente;
    const QString caminho = a.LogoEscritorio(a.PathUser(), atualiza);
    QPixmap figura;
    if (!caminho.isEmpty())
        figura.load(caminho);
    const QSize lugar = c.picLogo->size();
    // An empty path or a file that fails to load falls back to the default logo drawn at the
    // label's size.
    if (figura.isNull())
        figura = figurasInform::logoPadrao(lugar);
    else if (figura.width() > lugar.width() || figura.height() > lugar.height())
        figura = figura.scaled(lugar, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    c.picLogo->setPixmap(figura);
}

void InformDestinatarios::picLogo_DblClick()
{
    classAmbiente &a = m_ctx.ambiente;
    plataforma::UiServices &ui = a.servicos().ui;
    try {
        // The users are cleared first, since the client list is reloaded below.
        c.lstUsuarios->clear();
        bool atualiza = true;
        if (a.Sincroniza(atualiza, true)) {
            CarregaCarteiras();
            CarregaClientes(0);
        } else {
            m_ctx.mostra(a.Erro(), plataforma::Icone::Informacao);
        }
        // The busy cursor covers only the logo load; the catch turns it off if a step throws.
        ui.cursorOcupado(true);
        CarregaLogo(true);
        ui.cursorOcupado(false);
    } catch (...) {
        ui.cursorOcupado(false);
        m_ctx.mostra(QStringLiteral("Erro ao sincronizar!"), plataforma::Icone::Exclamacao);
    }
}

// Every client is unchecked and the saved ones checked again; each change passes through
// lstClientes_ItemCheck, which removes or loads that client's users and saves.
void InformDestinatarios::Restaura(const DadosArquivo &dados)
{
    for (int i = 0; i < c.lstClientes->count(); ++i)
        marca(c.lstClientes->item(i), false);
    for (int i = 0; i < c.lstClientes->count(); ++i) {
        QListWidgetItem *cliente = c.lstClientes->item(i);
        const qint32 id = cliente->data(Qt::UserRole).toInt();
        // Ids of 0 or below never match, so the leading 0 of the saved list checks nothing.
        if (id > 0 && dados.ClientesMarcados.contains(id))
            marca(cliente, true);
    }
    // masters check themselves again
    for (int i = 0; i < c.lstUsuarios->count(); ++i)
        marca(c.lstUsuarios->item(i), false);
    for (const QString &entrada : dados.UsuariosMarcados) {
        // The leading empty entry of the saved list is skipped here.
        if (entrada.isEmpty())
            continue;
        const QStringList partes = entrada.split(QLatin1Char('|'));
        for (int i = 0; i < c.lstUsuarios->count(); ++i) {
            QListWidgetItem *usuario = c.lstUsuarios->item(i);
            const publicacao::IdsItemUsuario ids = IdsDoItem(usuario->text());
            // QStringList::value returns an empty string for a missing part, so an entry without a
            // bar only matches an item whose user part is empty.
            if (ids.cliente == partes.value(0) && ids.usuario == partes.value(1))
                marca(usuario, true);
        }
    }
}
