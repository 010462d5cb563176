#pragma once
// The water pages of the set-up page on a shipped example project: the project opened as
// the main window opens it (setup_fixture.h), the Water Composition tab shown, and small
// drivers that type into the page's fields and cells as a user would.

#include "dialog_gates_script.h"
#include "setup_fixture.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

namespace water_fixture {

inline QString example_path(const QString &name) { return QStringLiteral(TOVU_EXAMPLES_DIR "/") + name; }

inline QJsonObject example_document(const QString &name)
{
    QFile f(example_path(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The iron example's project with O2(aq) among its solutes and an O2(aq) condition of
// 1e-4 molal on each water, as the example was before its couple alone set the Eh. The Fe
// couple's reaction uses O2(aq), so the page keeps it in use.
inline void with_dissolved_oxygen(QJsonObject &doc)
{
    QJsonObject solutes = doc.value("solutes").toObject();
    QJsonObject all = solutes.value("allsolutes").toObject();
    QJsonObject o2{{"DHazero", "3"}, {"charge", "0"}, {"formula", "O2(aq)"}, {"formulaSTD", "O2(aq)"},
                   {"inuse", "1"}, {"molwt", "31.9988"}, {"name", "O2(aq)"}, {"tag", "0"}, {"type", "aqueous"},
                   {"composition", QJsonArray{QJsonObject{{"idx", "0"}, {"name", "O"}, {"stoich", "2"}}}}};
    all.insert("O2(aq)", o2);
    QJsonArray list = solutes.value("list").toArray();
    list.append("O2(aq)");
    solutes.insert("allsolutes", all);
    solutes.insert("list", list);
    solutes.insert("nsolutes", QString::number(list.size()));
    doc.insert("solutes", solutes);

    QJsonObject waters = doc.value("waters").toObject();
    QJsonObject each = waters.value("allwaters").toObject();
    for (const QString &key : each.keys()) {
        QJsonObject w = each.value(key).toObject();
        w.insert("redoxO2g", QJsonObject{{"Molar", "0.0001"}, {"compoption", "0"}, {"element", "O2(aq)"},
                                         {"molal", "0.0001"}, {"ppm", "1"}, {"satfactor", "1"}, {"solratio", "1"},
                                         {"statsat", "0"}, {"swapredox", ""}, {"swapsolid", ""}, {"typeeqn", "0"}});
        each.insert(key, w);
    }
    waters.insert("allwaters", each);
    doc.insert("waters", waters);
}

#define WATER_REQUIRE_EXAMPLE(name)                                                    \
    do {                                                                               \
        SETUP_REQUIRE_CMP();                                                           \
        TOVU_REQUIRE_DATA(TOVU_HAVE_EXAMPLES, QFile::exists(water_fixture::example_path(name)), \
                          "the example projects are not built");                                \
    } while (false)

struct water_page
{
    setup_fixture::project p;
    setup page;

    explicit water_page(const QString &example, const std::function<void(QJsonObject &)> &edit = {})
    {
        QJsonObject doc = example_document(example);
        if (edit)
            edit(doc);
        p = setup_fixture::open_project(doc, example);
        setup_fixture::show_on(page, p);
        page.findChild<QTabWidget *>("tabWidget_Setup")->setCurrentIndex(2);
    }

    sim_data *sd() const { return p.sd(); }
    one_water *water() const { return sd()->waters.value(sd()->iwater); }

    template <class T>
    T *child(const char *name) const
    {
        return page.findChild<T *>(QLatin1String(name));
    }

    one_elementComp *entry(const QString &element) const
    {
        for (one_elementComp *c : water()->composition)
            if (c->element == element)
                return c;
        return nullptr;
    }

    QTableWidget *elements() const { return child<QTableWidget>("tableWidgetWaters_elements"); }

    int row_of(const QString &element) const
    {
        QTableWidget *t = elements();
        for (int r = 0; r < t->rowCount(); ++r)
            if (auto *box = qobject_cast<QComboBox *>(t->cellWidget(r, 0)); box && box->itemText(0) == element)
                return r;
        return -1;
    }

    // The value the element's concentration cell holds.
    double shown(const QString &element) const
    {
        const int r = row_of(element);
        return r < 0 ? -1.0 : elements()->item(r, 1)->data(Qt::EditRole).toDouble();
    }

    // Types a value into the element's concentration cell.
    void type(const QString &element, double value)
    {
        const int r = row_of(element);
        QVERIFY(r >= 0);
        elements()->item(r, 1)->setData(Qt::EditRole, value);
    }

    void field(const char *name, const QString &text)
    {
        auto *f = child<QLineEdit>(name);
        f->setText(text);
        emit f->editingFinished();
    }

    void unit(const QString &text) { child<QComboBox>("comboBox_elementUnits")->setCurrentText(text); }

    QComboBox *option_combo(const QString &element) const
    {
        const int r = row_of(element);
        return r < 0 ? nullptr : qobject_cast<QComboBox *>(elements()->cellWidget(r, 2));
    }

    // Chooses an option of the element's option combo (1 remove, 2 solid, 3 redox, 4 gas).
    void choose_option(const QString &element, int index)
    {
        QComboBox *box = option_combo(element);
        QVERIFY(box);
        box->setCurrentIndex(index);
    }

    QString messages() const { return child<QTextEdit>("textEdit_Messages")->toPlainText(); }
    QString status() const { return child<QLineEdit>("lineEdit_spcnStat")->text(); }
    void run() { child<QPushButton>("pushButton_run")->click(); }
};

// Plays the composition option dialog: clicks the row of that text (when there is one),
// then Save.
inline std::function<int(QDialog *)> pick_row(const QString &text)
{
    return [text](QDialog *d) {
        auto *list = d->findChild<QTableWidget *>(QStringLiteral("tableWidget_list"));
        for (int i = 0; list && i < list->rowCount(); ++i)
            if (list->item(i, 0)->text() == text)
                QMetaObject::invokeMethod(d, "on_tableWidget_list_itemClicked",
                                          Q_ARG(QTableWidgetItem *, list->item(i, 0)));
        d->findChild<QPushButton *>(QStringLiteral("pushButton_save"))->click();
        return d->result();
    };
}

} // namespace water_fixture
