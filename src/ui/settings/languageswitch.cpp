/*
 * Applies the kept language when a LanguageSwitch is built, and offers the choices as menu items
 * that save and apply a new one when triggered. The settings hold a short key for each choice;
 * reading and writing walk the same table, so the two agree. Apart from that, an event filter on
 * the application object passes language changes on to objects that are not widgets.
 */
#include "ui/settings/languageswitch.h"

#include "ui/settings/appsettings.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>

#include <array>
#include <utility>

namespace {

const QString kKey = QStringLiteral("language");

struct ChoiceName
{
    LanguageChoice choice;
    const char *key;
};

// fillMenu() pairs these rows with its titles by index, so a row added or moved here needs the
// same change there.
constexpr std::array<ChoiceName, 3> kChoices{{
    {LanguageChoice::Auto, "auto"},
    {LanguageChoice::Japanese, "ja"},
    {LanguageChoice::English, "en"},
}};

class LanguageWatch : public QObject
{
public:
    LanguageWatch(QObject *owner, std::function<void()> retranslate)
        : QObject(owner)
        , retranslate_(std::move(retranslate))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application sees the events of other objects too. Without the check on
        // `watched`, each widget's own LanguageChange would call back again.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            retranslate_();
        return false;
    }

private:
    std::function<void()> retranslate_;
};

} // namespace

LanguageSwitch::LanguageSwitch(QObject *parent)
    : QObject(parent)
{
    translations_.apply(languageFor(keptChoice()));
}

LanguageChoice LanguageSwitch::keptChoice()
{
    const QString kept = appSettings().value(kKey).toString();
    for (const ChoiceName &name : kChoices) {
        if (kept == QLatin1String(name.key))
            return name.choice;
    }
    // Nothing kept yet, or a text that matches no key.
    return LanguageChoice::Auto;
}

void LanguageSwitch::choose(LanguageChoice choice)
{
    for (const ChoiceName &name : kChoices) {
        if (name.choice == choice)
            appSettings().setValue(kKey, QString::fromLatin1(name.key));
    }
    // Applied after saving, so that whatever calls keptChoice() during the change gets the new
    // choice.
    translations_.apply(languageFor(choice));
}

void LanguageSwitch::addMenu(QMenu *menu)
{
    fillMenu(menu->addMenu(tr("言語")));
}

void LanguageSwitch::fillMenu(QMenu *languages)
{
    clearChoices(languages);
    // A child of the menu, so that clearChoices() finds it; being exclusive, it keeps one item
    // checked at a time.
    auto *group = new QActionGroup(languages);
    // Each language by its own name, so that a user lost in the other one
    // still finds theirs.
    const std::array<QString, 3> titles{tr("自動"), QStringLiteral("日本語"), QStringLiteral("English")};
    const LanguageChoice kept = keptChoice();
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        QAction *item = languages->addAction(titles.at(i));
        item->setCheckable(true);
        item->setChecked(kChoices.at(i).choice == kept);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, choice = kChoices.at(i).choice] { choose(choice); });
    }
}

void clearChoices(QMenu *menu)
{
    menu->clear();
    // clear() deletes the actions the menu owns but not their group, so old groups would pile up
    // with each refill.
    qDeleteAll(menu->findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly));
}

void whenLanguageChanges(QObject *owner, std::function<void()> retranslate)
{
    new LanguageWatch(owner, std::move(retranslate));
}
