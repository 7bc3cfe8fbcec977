/*
 * Builds a modeless About dialog that shows the program title, the version text and two
 * description labels above a right-aligned OK button. Every widget and layout is parented to the
 * dialog, so Qt frees them along with it. startAbout makes a new box on each call, and each box
 * deletes itself when closed.
 */
#include "app/about_box.h"

#include "app/startup.h"
#include "platform/prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rw {

namespace {
constexpr const char* kDescription1 = "Property Management Propgram. ";
constexpr const char* kDescription2 =
    "Produces rental invoices, saves information on Properties and Tenants. Keeps a history "
    "of all receipts and charges (incl. taxes).                   Extremely EASY TO USE.";
}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutBox");
    setWindowTitle(QStringLiteral("About ") + kProgramTitle);
    // Modeless, so the rest of the program stays usable while the box is open.
    setModal(false);

    auto* product = new QLabel(kProgramTitle, this);
    product->setObjectName("lblTitle");
    QFont bold = product->font();
    // A fractional point size, so it uses setPointSizeF; the bold font is a copy of the label's
    // own font with only size and weight changed.
    bold.setPointSizeF(13.5);
    bold.setBold(true);
    product->setFont(bold);

    auto* version =
        new QLabel(QStringLiteral("Version ") + QString::fromStdString(versionText()), this);
    version->setObjectName("lblVersion");

    auto* description1 = new QLabel(kDescription1, this);
    description1->setObjectName("lblDescription1");
    auto* description2 = new QLabel(kDescription2, this);
    description2->setObjectName("lblDescription2");
    // Only the long second description wraps, so it breaks across lines inside the fixed 420-pixel
    // width set at the end instead of running past it.
    description2->setWordWrap(true);

    // Default and cancel: Enter and Escape both close the box.
    auto* ok = new QPushButton("&OK", this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    // The stretch takes the free space on the left and pushes OK to the right edge.
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(version);
    layout->addSpacing(8);
    layout->addWidget(description1);
    layout->addWidget(description2);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setFixedWidth(420);
}

void startAbout(ScreenContext& context)
{
    auto* about = new AboutBox(context.parent);
    // Nothing keeps the pointer after show(), so the box frees itself when closed.
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->show();
}

}  // namespace rw
