/*
 * Runs the Transactions dialog. The constructor builds the controls, then loadAndBuild reads the
 * saved choices into them and builds the report. Ok checks the two dates, writes the shown choices
 * back and calls loadAndBuild again, so the report shown comes from the choices just saved;
 * choosing Ledger closes the dialog with kOpenStatusReport instead. The built report and the
 * choices it came from are kept in m_report and m_built, and print uses those rather than the
 * controls. shownForm turns the report's CR LF text into the view's text and moves each bold
 * name's position to match.
 */
#include "reports/transactions_frm.h"

#include "platform/clock.h"
#include "platform/qt_placement.h"
#include "reports/report_chart_frame.h"
#include "reports/report_print.h"
#include "screens/date_box.h"
#include "screens/screen_helpers.h"
#include "store/session.h"
#include "store/settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace rw {

namespace {

// The report text as the view shows it, and where each bold name lands in it: positions in
// the CR LF text counted again without the CRs, in characters.
struct ShownText {
    QString text;
    std::vector<std::pair<int, int>> bold;  // position, length
};

// Walks the names in position order. It copies the text between them with the CRs dropped and
// records each name's start in the text built so far. Example: "ab\r\nCD\r\n" with a name at 4 of
// length 2 gives "ab\nCD\n" and the span (3, 2). Positions are counted in QString units after
// UTF-8 decoding, which is what QTextCursor takes.
ShownText shownForm(const TransactionsReport& r)
{
    // A sorted copy, so the report's own list keeps its order for the point sizes read in
    // buildReport.
    std::vector<BoldName> names = r.boldNames;
    std::sort(names.begin(), names.end(),
              [](const BoldName& a, const BoldName& b) { return a.position < b.position; });
    ShownText out;
    std::size_t from = 0;
    std::string piece;
    for (const BoldName& n : names) {
        piece = r.text.substr(from, n.position - from);
        piece.erase(std::remove(piece.begin(), piece.end(), '\r'), piece.end());
        out.text += QString::fromStdString(piece);
        const QString name = QString::fromStdString(r.text.substr(n.position, n.length));
        out.bold.emplace_back(static_cast<int>(out.text.size()), static_cast<int>(name.size()));
        out.text += name;
        from = n.position + n.length;
    }
    // A last name that runs past the end can leave from beyond the text; min keeps substr from
    // throwing.
    piece = r.text.substr(std::min(from, r.text.size()));
    piece.erase(std::remove(piece.begin(), piece.end(), '\r'), piece.end());
    out.text += QString::fromStdString(piece);
    return out;
}

}  // namespace

// m_order is taken once from the session's date format and used for every date that is shown,
// saved and printed.
TransactionsFrm::TransactionsFrm(ScreenContext& context)
    : QDialog(context.parent), m_context(context), m_order(context.session.DateFormat)
{
    setObjectName("Transactions");
    setWindowTitle("Transactions");
    buildControls();
    // The controls must exist before loadAndBuild puts the saved choices into them.
    loadAndBuild();
}

void TransactionsFrm::buildControls()
{
    auto* choices = new QGroupBox(this);
    auto* grid = new QGridLayout(choices);

    m_type = new QComboBox(choices);
    m_type->setObjectName("ReportTypeCbo");
    m_type->addItems({"Income", "Expenses", "Ledger"});
    auto* typeLabel = namedLabel(choices, "Label3", "Report &Type");
    typeLabel->setBuddy(m_type);
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(m_type, 1, 0);

    grid->addWidget(namedLabel(choices, "Label4", "Report by"), 0, 1);
    m_byProperty = new QRadioButton("&Property", choices);
    m_byProperty->setObjectName("PropertyOption");
    m_byTenant = new QRadioButton("Te&nant", choices);
    m_byTenant->setObjectName("TenantOption");
    m_byDescription = new QRadioButton("&Description", choices);
    m_byDescription->setObjectName("DescriptionOption");
    auto* options = new QHBoxLayout;
    options->addWidget(m_byProperty);
    options->addWidget(m_byTenant);
    options->addWidget(m_byDescription);
    grid->addLayout(options, 1, 1);

    m_include = namedLabel(choices, "Label9", "Include");
    m_charges = new QCheckBox("&Charges", choices);
    m_charges->setObjectName("ChargesChk");
    m_receipts = new QCheckBox("&Receipts", choices);
    m_receipts->setObjectName("ReceiptsChk");
    m_totals = new QCheckBox("ShowTotals On&ly", choices);
    m_totals->setObjectName("TotalsChk");
    grid->addWidget(m_include, 0, 2);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_charges);
    boxes->addWidget(m_receipts);
    boxes->addWidget(m_totals);
    grid->addLayout(boxes, 1, 2);

    // Both date boxes show dates in the data files' order, in the clock's short pattern.
    const QString format = qs(dataDatePattern(m_order, m_context.clock.shortDatePattern()));
    m_start = new DateBox(choices);
    m_start->setObjectName("DTPickerStart");
    m_end = new DateBox(choices);
    m_end->setObjectName("DTPickerFinish");
    for (DateBox* d : {m_start, m_end}) {
        d->setDisplayFormat(format);
        d->setPrompter(m_context.prompter);
    }
    auto* startLabel = namedLabel(choices, "Label5", "&Start Date");
    startLabel->setBuddy(m_start);
    auto* endLabel = namedLabel(choices, "Label6", "&End Date");
    endLabel->setBuddy(m_end);
    // The two dates one above the other: side by side they made the window too wide for a
    // small screen.
    grid->addWidget(startLabel, 0, 3);
    grid->addWidget(m_start, 0, 4);
    grid->addWidget(endLabel, 1, 3);
    grid->addWidget(m_end, 1, 4);

    auto* okButton = namedButton(this, "OkCmd", "&Ok");
    okButton->setDefault(true);
    auto* printButton = namedButton(this, "PrintCmd", "Pr&int");
    auto* exitButton = namedButton(this, "ExitCmd", "E&xit");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(printButton);
    buttons->addWidget(exitButton);

    m_title = namedLabel(this, "Label1", "Income Report");
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_subtitle = namedLabel(this, "Label2");
    m_dates = namedLabel(this, "DateLbl");
    m_chargesHeading = namedLabel(this, "ChargesLbl", "Charges");
    m_receiptsHeading = namedLabel(this, "ReceiptsLbl", "Receipts");

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_text = new QTextEdit(this);
    m_text->setObjectName("RichTextBox1");
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->setFont(fixed);
    m_text->setTabChangesFocus(true);
    // The report's 90 columns where the screen has room; on a small screen the text scrolls.
    const int reportWidth = QFontMetrics(fixed).horizontalAdvance(QString(92, 'M'));
    m_text->setMinimumWidth(reportWidth / 3);
    m_chart = new ReportChartFrame(this);

    auto* headings = new QHBoxLayout;
    headings->addWidget(m_subtitle);
    headings->addStretch();
    headings->addWidget(m_chargesHeading);
    headings->addSpacing(24);
    headings->addWidget(m_receiptsHeading);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_text);
    split->addWidget(m_chart);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setSizes({reportWidth, reportWidth * 2 / 3});

    auto* top = new QHBoxLayout;
    top->addWidget(choices, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_title);
    layout->addLayout(headings);
    layout->addWidget(m_dates);
    layout->addWidget(split, 1);
    resizeWithin(*this, QSize(1180, 720));

    // Changing the type only shows and hides options; the report is built again only by Ok.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { typeChosen(); });
    connect(okButton, &QPushButton::clicked, this, [this] { ok(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    // Exit rejects the dialog, so its result is not kOpenStatusReport.
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TransactionsFrm::typeChosen()
{
    // Expenses offers property or description: a checked tenant option moves to property, and
    // Charges, Receipts and the Include label are turned off. Income offers property or tenant the
    // same way and turns them back on. Ledger matches neither branch, so the controls stay as the
    // previous type left them.
    const bool expenses = m_type->currentText() == "Expenses";
    const bool income = m_type->currentText() == "Income";
    if (expenses) {
        m_byProperty->show();
        m_byDescription->show();
        m_byTenant->hide();
        if (m_byTenant->isChecked())
            m_byProperty->setChecked(true);
        m_charges->setEnabled(false);
        m_receipts->setEnabled(false);
        m_include->hide();
    } else if (income) {
        m_byProperty->show();
        m_byTenant->show();
        m_byDescription->hide();
        if (m_byDescription->isChecked())
            m_byProperty->setChecked(true);
        m_charges->setEnabled(true);
        m_receipts->setEnabled(true);
        m_totals->setEnabled(true);
        m_include->show();
    }
}

void TransactionsFrm::loadAndBuild()
{
    // If the read below fails, both dates stay today, because the assignment happens only after
    // readReportChoices returns.
    ReportChoices c;
    c.start = c.end = m_context.clock.today();
    showingErrors(m_context.prompter, [&] {
        c = readReportChoices(m_context.session.folder, m_order, m_context.clock.today());
    });
    // Only Expenses gets its own index here; any other saved type shows as Income.
    m_type->setCurrentIndex(c.type == ReportType::Expenses ? 1 : 0);
    // Called directly because setCurrentIndex emits no signal when the index does not change, and
    // the options must still match the type.
    typeChosen();
    (c.by == ReportBy::Tenant        ? m_byTenant
     : c.by == ReportBy::Description ? m_byDescription
                                     : m_byProperty)
        ->setChecked(true);
    m_charges->setChecked(c.charges);
    m_receipts->setChecked(c.receipts);
    m_totals->setChecked(c.totalsOnly);
    m_start->setDate(qdate(c.start));
    m_end->setDate(qdate(c.end));
    // Built from c as it was read, not from the controls.
    buildReport(c);
}

ReportChoices TransactionsFrm::shownChoices() const
{
    ReportChoices c;
    const QString type = m_type->currentText();
    // Any text but Expenses or Ledger counts as Income, and when neither Tenant nor Description is
    // checked the choice is Property.
    c.type = type == "Expenses" ? ReportType::Expenses
             : type == "Ledger" ? ReportType::Ledger
                                : ReportType::Income;
    c.by = m_byTenant->isChecked()        ? ReportBy::Tenant
           : m_byDescription->isChecked() ? ReportBy::Description
                                          : ReportBy::Property;
    c.charges = m_charges->isChecked();
    c.receipts = m_receipts->isChecked();
    c.totalsOnly = m_totals->isChecked();
    c.start = rwdate(m_start->date());
    c.end = rwdate(m_end->date());
    return c;
}

void TransactionsFrm::buildReport(const ReportChoices& choices)
{
    // The wait cursor is restored right after the run, whether or not the run threw inside
    // showingErrors.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    showingErrors(m_context.prompter, [&] {
        m_report = runTransactionsReport(m_context.session.folder, choices, true);
        // m_built changes only when the run returns; if it throws, the previous report stays in
        // m_report.
        m_built = choices;
    });
    QApplication::restoreOverrideCursor();

    const std::string pattern = m_context.clock.shortDatePattern();
    m_title->setText(qs(m_report.title));
    m_subtitle->setText(qs(m_report.subtitle));
    m_dates->setText(qs(formatDataDate(choices.start, m_order, pattern) + "  To  " +
                        formatDataDate(choices.end, m_order, pattern)));
    const bool income = choices.type == ReportType::Income;
    m_chargesHeading->setVisible(income);
    m_receiptsHeading->setVisible(income);

    // The text is shown without CRs, then each bold span gets bold weight and the report's point
    // size. k walks boldNames in step with shown.bold, which holds because IncomeReport appends
    // its names in text order, the order shownForm sorts into.
    const ShownText shown = shownForm(m_report);
    m_text->setPlainText(shown.text);
    QTextCursor cursor(m_text->document());
    std::size_t k = 0;
    for (const auto& [at, length] : shown.bold) {
        cursor.setPosition(at);
        cursor.setPosition(at + length, QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(m_report.boldNames[k++].points);
        cursor.mergeCharFormat(bold);
    }
    // Back to the top, so the view opens at the report's start.
    m_text->moveCursor(QTextCursor::Start);
    m_chart->showContents({m_report.months, choices.type, choices.charges, choices.receipts});
    // The damaged-record messages are joined one per line into a single warning.
    if (!m_report.damaged.empty()) {
        std::string text;
        for (const std::string& message : m_report.damaged)
            text += (text.empty() ? "" : "\n") + message;
        m_context.prompter.tell(text, Icon::Warning);
    }
}

QString TransactionsFrm::shownText() const { return m_text->toPlainText(); }

void TransactionsFrm::ok()
{
    // Each date box must take its typed text first; a false from either stops Ok with nothing
    // saved.
    if (!m_start->takeTyped() || !m_end->takeTyped())
        return;
    const ReportChoices c = shownChoices();
    // Ledger is not built here: the dialog closes with kOpenStatusReport and the choices are not
    // saved.
    if (c.type == ReportType::Ledger) {
        done(kOpenStatusReport);
        return;
    }
    // The dates are compared after being taken, so the check sees what was typed.
    if (c.end < c.start) {
        m_context.prompter.tell("The Start Date is after the End Date.", Icon::Warning);
        m_start->setFocus();
        return;
    }
    // saved is set only if writeReportChoices returned, so a failed write leaves the shown report
    // as it was.
    bool saved = false;
    showingErrors(m_context.prompter, [&] {
        writeReportChoices(m_context.session.folder, c, m_order,
                           m_context.clock.shortDatePattern());
        saved = true;
    });
    if (saved)
        loadAndBuild();
}

void TransactionsFrm::print()
{
    // The print is named by m_built, the report on screen, not by the type now chosen in the
    // combo.
    const std::string name = m_built.type == ReportType::Expenses ? "Expenses Report"
                             : m_built.type == ReportType::Ledger ? "Ledger Report"
                                                                  : "Income Report";
    const std::string title = printTitle(name, m_context.clock.today());
    auto printer = m_context.printers();
    // A cancelled printer choice prints nothing.
    if (!printer->chooseOrCancel(this, title))
        return;
    showingErrors(m_context.prompter, [&] {
        const LandlordRecord settings = loadSettings(m_context.session.folder);
        const std::string pattern = m_context.clock.shortDatePattern();
        const ReportPrintHeading heading{settings.HeadingLine1,
                                         formatDataDate(m_built.start, m_order, pattern),
                                         formatDataDate(m_built.end, m_order, pattern)};
        // The chart image goes into a scratch folder. The folder is deleted when scratch leaves
        // scope, after printJob has returned.
        QTemporaryDir scratch;
        const QString chartFile = scratch.filePath("chart.png");
        printJob(*printer, m_context.prompter, "report", title, [&](PrintDocument& doc) {
            // The chart is drawn for the page it is printed on.
            const PictureSize size = reportChartSize(doc);
            // With no scratch folder, or a failed save, the report prints with an empty chart
            // path.
            const bool chart =
                scratch.isValid() && m_chart->saveForPrint(chartFile, size.width, size.height);
            printTransactionsReport(doc, m_report, m_built.type, heading,
                                    chart ? chartFile.toStdString() : std::string());
        });
    });
}

}  // namespace rw
