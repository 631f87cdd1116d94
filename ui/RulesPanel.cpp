// SPDX-License-Identifier: GPL-3.0-or-later
#include "RulesPanel.h"

#include "FailureColour.h"
#include "FocusFrame.h"
#include "ReplaceRulesModel.h"

#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

using namespace Qt::Literals::StringLiterals;

// Builds the panel hidden, with a heading button that opens and closes it. The table and the
// settings are made by setUpTable() and setUpSettings(), in that order, which also puts them left
// and right in the layout. User changes reach the owner through edited(), and the owner then reads
// the values with rules(); showRules() goes the other way and holds edited() back through
// m_showing.
RulesPanel::RulesPanel(QWidget* parent)
    : QGroupBox(tr("Rules After Mask : "), parent)
{
    setObjectName(u"grpRules"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(6);
    // A child of the panel's parent, not of the panel, so it stays visible while the panel is
    // hidden. This file puts it in no layout.
    m_heading = new QToolButton(parent);
    m_heading->setObjectName(u"btnRules"_s);
    m_heading->setText(tr("Rules"));
    m_heading->setToolTip(tr("Rules after the mask: replace, case, numbering, names that are taken"));
    m_heading->setCheckable(true);
    m_heading->setArrowType(Qt::DownArrow);
    m_heading->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_heading->setAutoRaise(true);
    m_heading->setFocusPolicy(Qt::StrongFocus);
    setVisible(false);
    // The button's checked state drives the visibility, so showRules() can open the panel by
    // checking it.
    connect(m_heading, &QToolButton::toggled, this, [this](bool open) {
        setVisible(open);
        m_heading->setArrowType(open ? Qt::UpArrow : Qt::DownArrow);
    });
    m_model = new ReplaceRulesModel(this);
    setUpTable();
    setUpSettings();
}

void RulesPanel::setUpTable()
{
    auto* column = new QVBoxLayout;
    m_table = new QTableView(this);
    m_table->setObjectName(u"tvRules"_s);
    m_model->setProblemLook(FailureColour(palette()));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table instead of walking through its cells.
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setSectionResizeMode(ReplaceRulesModel::FindColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(ReplaceRulesModel::ReplaceColumn, QHeaderView::Stretch);
    m_table->setFixedHeight(112);
    ShowFocusFrame(m_table);
    m_table->setToolTip(tr("Replace rules, applied in order to the file name that the mask made"));
    column->addWidget(m_table);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    m_add = button(u"btnAddRule"_s, tr("&Add Rule"));
    m_remove = button(u"btnRemoveRule"_s, tr("&Remove Rule"));
    m_up = button(u"btnRuleUp"_s, tr("Move &Up"));
    m_down = button(u"btnRuleDown"_s, tr("Move Do&wn"));
    buttons->addStretch();
    column->addLayout(buttons);
    // The stretch of 3 here and 2 for the settings shares the width about three to two, as far as
    // the minimum sizes allow.
    static_cast<QHBoxLayout*>(this->layout())->addLayout(column, 3);

    // Gives -1 when no row is current. updateButtons() disables Remove and both Move buttons then,
    // so their handlers are not clicked with -1.
    auto current = [this] { return m_table->currentIndex().isValid() ? m_table->currentIndex().row() : -1; };
    auto select = [this](int row) {
        m_table->setCurrentIndex(m_model->index(row, ReplaceRulesModel::FindColumn));
    };
    // Selects the new row and opens its Find cell for editing, so the user can type at once.
    connect(m_add, &QPushButton::clicked, this, [this, select] {
        const int row = m_model->addRule();
        select(row);
        m_table->setFocus();
        m_table->edit(m_model->index(row, ReplaceRulesModel::FindColumn));
    });
    connect(m_remove, &QPushButton::clicked, this, [this, current, select] {
        const int row = current();
        m_model->removeRule(row);
        // The row that moved up into the gap is selected, or the new last row: removing row 2 of 0
        // to 2 leaves two rows, and min(2, 1) selects 1.
        if (m_model->rowCount() > 0)
            select(std::min(row, m_model->rowCount() - 1));
    });
    connect(m_up, &QPushButton::clicked, this, [this, current, select] {
        const int row = current();
        // The selection follows the moved rule, so repeated clicks keep moving the same one. It
        // stays put when the model refuses the move.
        if (m_model->moveUp(row))
            select(row - 1);
    });
    connect(m_down, &QPushButton::clicked, this, [this, current, select] {
        const int row = current();
        if (m_model->moveDown(row))
            select(row + 1);
    });
    // The buttons depend on the row count as well as the current row, so they are updated even
    // while showRules() fills the model; only edited() is held back.
    connect(m_model, &ReplaceRulesModel::rulesEdited, this, [this] {
        updateButtons();
        if (!m_showing)
            Q_EMIT edited();
    });
    // Must come after setModel(), which gives the table a new selection model.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, &RulesPanel::updateButtons);
    // A reset clears the current row without a currentChanged signal, so it needs its own
    // connection.
    connect(m_model, &QAbstractItemModel::modelReset, this, &RulesPanel::updateButtons);
    updateButtons();
}

void RulesPanel::setUpSettings()
{
    auto* form = new QFormLayout;
    form->setVerticalSpacing(2);
    // The items are added before the connection is made, because adding the first one already
    // changes the current index and would emit edited().
    auto combo = [this](const QString& name, const QStringList& items) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->addItems(items);
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_showing)
                Q_EMIT edited();
        });
        return box;
    };
    // showRules() and rules() cast between item index and enum value, so the order of these items
    // must match LetterCase. The same holds for the numbering order and conflict boxes with their
    // enums.
    m_nameCase = combo(u"cbNameCase"_s, {tr("Unchanged"), tr("lower case"), tr("UPPER CASE"), tr("Title Case"),
                                         tr("Sentence case")});
    // Offers only the first three cases; showRules() limits the index to fit.
    m_extensionCase = combo(u"cbExtensionCase"_s, {tr("Unchanged"), tr("lower case"), tr("UPPER CASE")});
    auto* caseRow = new QHBoxLayout;
    caseRow->addWidget(m_nameCase);
    caseRow->addWidget(m_extensionCase);
    form->addRow(tr("&Case (Name, Extension) : "), caseRow);

    // The range is set before connecting: a step range starting at 1 lifts the box's initial 0 to
    // 1, which would otherwise emit edited().
    auto spin = [this](const QString& name, int low, int high, const QString& prefix) {
        auto* box = new QSpinBox(this);
        box->setObjectName(name);
        box->setRange(low, high);
        box->setPrefix(prefix);
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (!m_showing)
                Q_EMIT edited();
        });
        return box;
    };
    m_width = spin(u"seCounterWidth"_s, 0, MaxCounterWidth, tr("%Counter% width "));
    m_step = spin(u"seCounterStep"_s, 1, INT_MAX, tr("step "));
    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(m_width);
    counterRow->addWidget(m_step);
    form->addRow(tr("C&ounter : "), counterRow);

    m_order = combo(u"cbCounterOrder"_s, {tr("List order"), tr("Name (IMG_9 before IMG_10)"), tr("Date taken"),
                                          tr("Date modified"), tr("Size")});
    auto check = [this](const QString& name, const QString& text) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(name);
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!m_showing)
                Q_EMIT edited();
        });
        return box;
    };
    m_reverse = check(u"chkCounterReverse"_s, tr("Descending"));
    m_perDirectory = check(u"chkCounterPerDirectory"_s, tr("Per directory"));
    auto* orderRow = new QHBoxLayout;
    orderRow->addWidget(m_order);
    orderRow->addWidget(m_reverse);
    orderRow->addWidget(m_perDirectory);
    form->addRow(tr("&Number In : "), orderRow);

    m_onConflict = combo(u"cbOnConflict"_s, {tr("Fail"), tr("Add a number")});
    m_suffix = new QLineEdit(DefaultConflictSuffix(), this);
    m_suffix->setObjectName(u"edConflictSuffix"_s);
    m_suffix->setToolTip(tr("The suffix before the extension; %n stands for the number"));
    connect(m_suffix, &QLineEdit::textChanged, this, &RulesPanel::suffixChanged);
    auto* conflictRow = new QHBoxLayout;
    conflictRow->addWidget(m_onConflict);
    conflictRow->addWidget(m_suffix);
    form->addRow(tr("Same &Name : "), conflictRow);
    static_cast<QHBoxLayout*>(this->layout())->addLayout(form, 2);
}

// Checks the text on each change. m_suffixTaken holds the last usable suffix, and rules() returns
// that instead of the field's text, so a half-typed one never reaches the job.
void RulesPanel::suffixChanged()
{
    const QString problem = ConflictSuffixProblem(m_suffix->text());
    // A suffix that cannot number names is marked and kept out of the job.
    showSuffixLook(!problem.isEmpty());
    m_suffix->setToolTip(problem.isEmpty() ? tr("The suffix before the extension; %n stands for the number")
                                           : problem);
    // Typing something unusable and then going back to the taken suffix emits nothing, since the
    // job's value did not change.
    if (!problem.isEmpty() || m_suffix->text() == m_suffixTaken)
        return;
    m_suffixTaken = m_suffix->text();
    if (!m_showing)
        Q_EMIT edited();
}

void RulesPanel::showSuffixLook(bool bad)
{
    // Only the text is set, so the rest follows the theme; its red is made to read on
    // the theme's base, as the window's failed lines are, and is made again when the
    // theme changes (the panel hears of it before the field does).
    QPalette look;
    // When the suffix is good, the palette stays empty and setPalette() drops the earlier red.
    if (bad)
        look.setColor(QPalette::Text, FailureColour(palette()));
    m_suffix->setPalette(look);
}

void RulesPanel::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    // A palette change can arrive before setUpSettings() has made the field, hence the test of
    // m_suffix. Both failure colours are derived from the panel's palette, so both are made again.
    if (event->type() == QEvent::PaletteChange && m_suffix) {
        showSuffixLook(!ConflictSuffixProblem(m_suffix->text()).isEmpty());
        m_model->setProblemLook(FailureColour(palette()));
    }
}

// Up needs a row above and Down a row below: with three rows, row 0 allows only Down, row 1 both
// and row 2 only Up.
void RulesPanel::updateButtons()
{
    const int row = m_table->currentIndex().isValid() ? m_table->currentIndex().row() : -1;
    m_remove->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_model->rowCount());
}

// Fills the controls from job. m_showing is set throughout, so their change signals do not come
// back as edits by the user.
void RulesPanel::showRules(const Job& job)
{
    m_showing = true;
    m_model->setRules(job.ReplaceRules);
    m_nameCase->setCurrentIndex(int(job.NameCase));
    // The extension box has fewer entries than the name box, so a larger value is cut to its last
    // one: 4 becomes min(4, 2) = 2.
    m_extensionCase->setCurrentIndex(std::min(int(job.ExtensionCase), m_extensionCase->count() - 1));
    m_width->setValue(job.CounterWidth);
    m_step->setValue(job.CounterStep);
    m_order->setCurrentIndex(int(job.NumberingOrder));
    m_reverse->setChecked(job.NumberingReverse);
    m_perDirectory->setChecked(job.CounterPerDirectory);
    m_onConflict->setCurrentIndex(int(job.OnConflict));
    // Set before the field's text, so that suffixChanged() finds a usable suffix already taken.
    // The comparison below leaves the caret alone when the text is the same.
    m_suffixTaken = job.ConflictSuffix;
    if (m_suffix->text() != job.ConflictSuffix)
        m_suffix->setText(job.ConflictSuffix);
    m_showing = false;
    // Opens the panel when the job's rules differ from a default job's, so they are not hidden
    // from the user. It does not close an open panel for default rules.
    if (!SameRulesAfterMask(job, Job()))
        m_heading->setChecked(true);
}

// Starts from a default Job and fills in only this panel's fields; the others keep their defaults,
// so the caller has to take just the rules from it.
Job RulesPanel::rules() const
{
    Job job;
    job.ReplaceRules = m_model->rules();
    job.NameCase = LetterCase(m_nameCase->currentIndex());
    job.ExtensionCase = LetterCase(m_extensionCase->currentIndex());
    job.CounterWidth = m_width->value();
    job.CounterStep = m_step->value();
    job.NumberingOrder = CounterOrder(m_order->currentIndex());
    job.NumberingReverse = m_reverse->isChecked();
    job.CounterPerDirectory = m_perDirectory->isChecked();
    job.OnConflict = ConflictPolicy(m_onConflict->currentIndex());
    job.ConflictSuffix = m_suffixTaken;
    return job;
}
