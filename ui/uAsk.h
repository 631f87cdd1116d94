// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmAsk;
}

// The answers of the question box, the toolkit's modal-result codes.
inline constexpr int mrCancel = 2; // closed without a button
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

// The yes/no question box. Enter answers Yes unless the No button has the focus,
// Escape answers No, closing the window any other way answers Cancel.
class TfrmAsk : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAsk(QWidget* parent = nullptr);
    ~TfrmAsk() override;

    void SetQuestion(const QString& question);
    QString Question() const;

public Q_SLOTS:
    // The close box and the system's close key end here.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmAsk> ui;
};

// Asks question in a new question box, modally, and gives mrYes, mrNo or mrCancel.
int AskQuestion(const QString& question);
