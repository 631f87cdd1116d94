// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace Ui {
class TfrmDLGAbout;
}

// The suite About window: the product family, this program's version details, the
// user's and the computer's names, credits and links, one page at a time.
class TfrmDLGAbout : public QDialog
{
    Q_OBJECT

public:
    // programFile is the file whose version block is shown; empty means this program.
    explicit TfrmDLGAbout(QWidget* parent = nullptr, const QString& programFile = QString());
    ~TfrmDLGAbout() override;

public Q_SLOTS:
    void tvAboutClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QString& programFile);
    void lblHLGoogleClick(QLabel* label);
    void lblHLGoogleMouseEnter(QLabel* label);
    void lblHLGoogleMouseLeave(QLabel* label);

    std::unique_ptr<Ui::TfrmDLGAbout> ui;
    QList<QLabel*> m_links;
};
