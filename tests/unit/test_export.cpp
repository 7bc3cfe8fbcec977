// Export to text: the line of a record byte for byte, the file a spreadsheet reads back,
// and the refusals.

#include "backup/export.h"
#include "platform/scripted_prompter.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rw {
namespace {

using test::TempFolder;

// Every field is filled, so each of the 11 tenant boxes has a value to export; the tests change
// copies of it where they need something different.
TenantRecord fullTenant()
{
    TenantRecord t;
    t.TenantCode = "SMITH";
    t.TenantName = "Jane Smith";
    t.Address1 = "12 Oak Street";
    t.Address2 = "Unit 4";
    t.Suburb = "Newtown";
    t.Postcode = "2042";
    t.Phone = "02 9555 0101";
    t.Fax = "02 9555 0102";
    t.Contact = "Al";
    t.ContactPhone = "0400 111 222";
    t.Mobile = "0411 333 444";
    return t;
}

// Builds `count` unticked boxes and ticks the listed indexes; for example, ticks({1, 4}, 11) is
// true only at 1 and 4. Each index must be below count.
std::vector<bool> ticks(std::initializer_list<int> boxes, std::size_t count)
{
    std::vector<bool> out(count, false);
    for (int b : boxes)
        out[static_cast<std::size_t>(b)] = true;
    return out;
}

// The expected lines show the quoted-lines layout. The ticked values are joined by commas in box
// order and wrapped in one pair of quotes, and the line ends in CRLF. Contact, contact phone and
// mobile keep their padding to 20 characters: "0400 111 222" has 12 characters plus 8 blanks.
TEST(ExportLine, TenantLinesByteForByte)
{
    // Decoded from bytes, as the export reads them.
    const TenantRecord t = TenantRecord::decode(fullTenant().encode());
    struct Case {
        std::initializer_list<int> boxes;
        std::string line;
    };
    // From these cases, boxes 0 to 10 are code, name, address 1, address 2, suburb, postcode,
    // phone, fax, contact, contact phone and mobile.
    const Case cases[] = {
        {{1, 4}, "\"Jane Smith,Newtown\"\r\n"},
        {{8}, "\"Al                  \"\r\n"},  // the contact keeps its 18 trailing blanks
        {{0, 9, 10}, "\"SMITH,0400 111 222        ,0411 333 444        \"\r\n"},
        {{1, 2, 3, 4, 5}, "\"Jane Smith,12 Oak Street,Unit 4,Newtown,2042\"\r\n"},
        {{6, 7}, "\"02 9555 0101,02 9555 0102\"\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tenantExportLine(t, ticks(c.boxes, kTenantExportBoxes.size())), c.line);

    // Commas and quotes inside a value go out as they are; a blank contact is 20 blanks.
    TenantRecord odd;
    // Only the name is set; the other fields stay at whatever a default record encodes to.
    odd.TenantName = "Smith, \"Jo\"";
    EXPECT_EQ(tenantExportLine(TenantRecord::decode(odd.encode()), ticks({1, 8}, 11)),
              "\"Smith, \"Jo\"," + std::string(20, ' ') + "\"\r\n");
}

// There are four property boxes: code, description, address 1 and suburb. The description is
// filled from PropertyName, and the suburb from Address3.
TEST(ExportLine, PropertyLineTakesTheNameAsDescription)
{
    PropertyRecord p = PropertyRecord::blank();
    p.PropertyCode = "FLAT1";
    p.PropertyName = "Harbour View";
    p.PropertyDescription = "not exported";
    p.Address1 = "1 Quay St";
    p.Address3 = "Sydney 2000";
    // Encoding and decoding first gives the values as they come back from stored bytes, which is
    // what the export reads.
    const PropertyRecord stored = PropertyRecord::decode(p.encode());
    EXPECT_EQ(propertyExportLine(stored, {true, true, true, true}),
              "\"FLAT1,Harbour View,1 Quay St,Sydney 2000\"\r\n");
    // Leaving the first box unticked drops the code together with its comma, so the line does not
    // start with a comma.
    EXPECT_EQ(propertyExportLine(stored, {false, true, true, true}),
              "\"Harbour View,1 Quay St,Sydney 2000\"\r\n");
}

// `data` is the session's folder, where the record files live, and `out` is an ordinary
// destination. The "sub" folder gives other tests a folder to name and a path to step back out of
// with "..".
struct ExportFolders {
    ExportFolders()
    {
        s.folder = data.path();
        std::filesystem::create_directory(out.path() / "sub");
    }
    TempFolder data;
    TempFolder out;
    Session s;
    ScriptedPrompter prompter;
};

// "Caf\xC3\xA9" is é in UTF-8. The export writes it as the single byte 0xE9.
TEST(Export, ASpreadsheetReadsTheTenantFileBack)
{
    ExportFolders f;
    const TypedFile<TenantRecord> tenants(f.data.path(), files::kTenant);
    TenantRecord second = fullTenant();
    second.TenantCode = "BROWN";
    second.TenantName = "Bob Brown";
    second.Contact = "Caf\xC3\xA9 owner";
    tenants.append(fullTenant());
    tenants.append(second);
    // Because a file already exists, the export asks before replacing it, and the Yes scripted
    // below answers that question.
    f.out.write(kTenantExportFile, "an older export that is replaced");

    const std::vector<bool> all(kTenantExportBoxes.size(), true);
    f.prompter.script(Answer::Yes);
    ASSERT_EQ(
        exportRecords(f.s, ExportSource::Tenants, all, f.out.path(), kTenantExportFile, f.prompter),
        2);
    // Exactly one question is expected, which is the replace question for the file name.
    EXPECT_EQ(f.prompter.texts(), std::vector<std::string>{replaceExportQuestion("Tenant.txt")});
    // The export leaves the session's tenant count at the number of tenants it read.
    EXPECT_EQ(f.s.TenantCount, 2);

    const std::string text = f.out.read(kTenantExportFile);
    EXPECT_NE(text.find("Caf\xE9 owner"), std::string::npos);  // written in Windows-1252
    // This loop reads the file the way a spreadsheet would. It cuts each CRLF line, strips the
    // outer quotes and splits at every comma.
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        // Every line, the last included, must end in CRLF.
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(start, end - start);
        ASSERT_GE(line.size(), 2u);
        ASSERT_EQ(line.front(), '"');
        ASSERT_EQ(line.back(), '"');
        const std::string inner = line.substr(1, line.size() - 2);
        std::vector<std::string> cells;
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = inner.find(',', from);
            // When no comma is left, comma - from wraps to a huge length, so substr takes the
            // rest. For inner "a,b", the first cell is "a" and from becomes 2; the next find gives
            // npos, and the cell is "b".
            cells.push_back(inner.substr(from, comma - from));
            if (comma == std::string::npos)
                break;
            from = comma + 1;
        }
        rows.push_back(cells);
        // Skips the two bytes of CRLF.
        start = end + 2;
    }
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"SMITH", "Jane Smith", "12 Oak Street", "Unit 4",
                                                 "Newtown", "2042", "02 9555 0101", "02 9555 0102",
                                                 "Al                  ", "0400 111 222        ",
                                                 "0411 333 444        "}));
    EXPECT_EQ(rows[1][0], "BROWN");
    EXPECT_EQ(rows[1][1], "Bob Brown");
    // The padding to 20 counts the text after conversion: 10 bytes of "Caf\xE9 owner" plus 10
    // blanks. The UTF-8 form was 11 bytes.
    EXPECT_EQ(rows[1][8], "Caf\xE9 owner          ");
}

// The question is Yes/No with No as the default. After No the old file stays byte for byte and the
// export reports failure. After Yes it is replaced.
TEST(Export, AnExistingFileIsReplacedOnlyAfterYes)
{
    ExportFolders f;
    TypedFile<TenantRecord>(f.data.path(), files::kTenant).append(fullTenant());
    f.out.write("mail.txt", "keep me");
    f.prompter.script(Answer::No);
    // EXPECT_FALSE passes on a refusal, while an export of no records compares equal to 0 (see
    // below). So the result tells a refusal apart from an empty export.
    EXPECT_FALSE(exportRecords(f.s, ExportSource::Tenants, ticks({1}, 11), f.out.path(), "mail.txt",
                               f.prompter));
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text,
              "A file named \"mail.txt\" already exists in this folder. Replace it?");
    EXPECT_EQ(f.prompter.asked[0].buttons, Buttons::YesNo);
    EXPECT_EQ(f.prompter.asked[0].defaultAnswer, Answer::No);
    EXPECT_EQ(f.out.read("mail.txt"), "keep me");

    f.prompter.script(Answer::Yes);
    EXPECT_EQ(exportRecords(f.s, ExportSource::Tenants, ticks({1}, 11), f.out.path(), "mail.txt",
                            f.prompter),
              1);
    // With only box 1 ticked, the line holds just the name.
    EXPECT_EQ(f.out.read("mail.txt"), "\"Jane Smith\"\r\n");
}

// The mixed-case spellings are refused like the plain ones, so the names are matched without
// regard to case.
TEST(Export, TheProgramsOwnFilesInTheDataFolderAreRefused)
{
    const std::string names[] = {
        "Tenant.dat",   "TENANT.DAT",   "landlord.dat",       "Property.Dat",
        "history.OLD",  "comments.dat", "RENTALCOMMENTS.DAT", "Global.dat",
        "Rprtdata.lst", "lp.log",       "descriptions.dat",   ".rentwick.lock"};
    for (const auto& name : names) {
        ExportFolders f;
        TypedFile<TenantRecord>(f.data.path(), files::kTenant).append(fullTenant());
        // The tenant file already holds a record. Every other name gets placeholder bytes, so the
        // check after the attempts can compare contents.
        if (name != files::kTenant)
            f.data.write(name, "program data");
        // The "sub" folder lets "sub/.." lead back to the data folder. "x/.." is refused as well
        // even though x does not exist.
        std::filesystem::create_directory(f.data.path() / "sub");
        const std::string dataBefore = f.data.read(name);
        const std::string before = f.data.read(files::kTenant);
        // The data folder however it is spelt.
        for (const auto& folder : {f.data.path(), f.data.path() / ".", f.data.path() / "sub" / "..",
                                   f.data.path() / "x" / ".."}) {
            // Clearing the record keeps texts() to this attempt's single message.
            f.prompter.asked.clear();
            EXPECT_FALSE(
                exportRecords(f.s, ExportSource::Tenants, ticks({1}, 11), folder, name, f.prompter))
                << name << " in " << folder;
            EXPECT_EQ(f.prompter.texts(), std::vector<std::string>{exportIsDataFileMessage(name)})
                << name;
        }
        // Neither the named file nor the tenant file has changed after the four refused attempts.
        EXPECT_EQ(f.data.read(name), dataBefore) << name;
        EXPECT_EQ(f.data.read(files::kTenant), before) << name;

        // The same name in another folder is an ordinary export.
        f.prompter.asked.clear();
        // In the output folder no such file exists, so the export asks nothing and writes the one
        // tenant.
        EXPECT_EQ(exportRecords(f.s, ExportSource::Tenants, ticks({1}, 11), f.out.path(), name,
                                f.prompter),
                  1)
            << name;
        EXPECT_TRUE(f.prompter.asked.empty()) << name;
    }
    // Another name in the data folder is allowed.
    ExportFolders f;
    // This fresh data folder holds no tenant file, so the export writes an empty file and reports
    // 0 records.
    EXPECT_EQ(exportRecords(f.s, ExportSource::Tenants, ticks({1}, 11), f.data.path(), "Tenant.txt",
                            f.prompter),
              0);
    EXPECT_TRUE(f.prompter.asked.empty());
}

// In CSV the header row carries the box titles, and every value is trimmed and quoted with any
// inside quote doubled. Unlike the quoted-lines format, the contact loses its padding and the text
// stays UTF-8.
TEST(Export, CsvHasAHeaderAndEveryValueQuoted)
{
    ExportFolders f;
    const TypedFile<TenantRecord> tenants(f.data.path(), files::kTenant);
    TenantRecord odd = fullTenant();
    odd.TenantName = "Smith, \"Jo\"";
    odd.Contact = "Caf\xC3\xA9 owner";
    tenants.append(fullTenant());
    tenants.append(odd);
    ASSERT_EQ(exportRecords(f.s, ExportSource::Tenants, ticks({1, 4, 8}, 11), f.out.path(),
                            "Tenant.csv", f.prompter, ExportFormat::Csv),
              2);
    // UTF-8, values trimmed, a quote inside a value doubled.
    EXPECT_EQ(f.out.read("Tenant.csv"),
              "\"Tenant Name\",\"Suburb\",\"Contact\"\r\n"
              "\"Jane Smith\",\"Newtown\",\"Al\"\r\n"
              "\"Smith, \"\"Jo\"\"\",\"Newtown\",\"Caf\xC3\xA9 owner\"\r\n");

    PropertyRecord p = PropertyRecord::blank();
    p.PropertyCode = "FLAT1";
    p.PropertyName = "Harbour View";
    p.Address1 = "1 Quay St, Level 2";
    p.Address3 = "Sydney";
    TypedFile<PropertyRecord>(f.data.path(), files::kProperty).append(p);
    // Properties are exported only up to the session's count (see PropertiesUpToTheSessionCount),
    // so the count is set to the one record written.
    f.s.PropertyCount = 1;
    ASSERT_EQ(exportRecords(f.s, ExportSource::Properties, {true, true, true, true}, f.out.path(),
                            "Property.csv", f.prompter, ExportFormat::Csv),
              1);
    EXPECT_EQ(f.out.read("Property.csv"),
              "\"Property Code\",\"Property Description\",\"Address 1\",\"Suburb\"\r\n"
              "\"FLAT1\",\"Harbour View\",\"1 Quay St, Level 2\",\"Sydney\"\r\n");
    // Both files are new, so no question is asked.
    EXPECT_TRUE(f.prompter.asked.empty());
}

TEST(Export, TheFileNameFollowsTheFormat)
{
    EXPECT_EQ(defaultExportFileName(ExportSource::Tenants, ExportFormat::QuotedLines),
              "Tenant.txt");
    EXPECT_EQ(defaultExportFileName(ExportSource::Properties, ExportFormat::Csv), "Property.csv");
    struct Case {
        std::string name;
        ExportFormat format;
        std::string result;
    };
    // Only a .txt or .csv ending, in any case, is swapped for the format's extension. Any other
    // extension, no extension or an empty name is returned unchanged.
    const Case cases[] = {
        {"Tenant.txt", ExportFormat::Csv, "Tenant.csv"},
        {"mail.TXT", ExportFormat::Csv, "mail.csv"},
        {"list.csv", ExportFormat::QuotedLines, "list.txt"},
        {"list.csv", ExportFormat::Csv, "list.csv"},
        {"letters.doc", ExportFormat::Csv, "letters.doc"},
        {"noext", ExportFormat::Csv, "noext"},
        {"", ExportFormat::Csv, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withExportExtension(c.name, c.format), c.result) << c.name;
}

// Even with no tenant file, the export creates the target file, leaves it empty and reports 0.
TEST(Export, NoTenantsGiveAnEmptyFile)
{
    ExportFolders f;
    ASSERT_EQ(exportRecords(f.s, ExportSource::Tenants, ticks({1}, 11), f.out.path(), "Tenants.csv",
                            f.prompter),
              0);
    EXPECT_TRUE(f.out.exists("Tenants.csv"));
    EXPECT_EQ(f.out.read("Tenants.csv"), "");
}

TEST(Export, PropertiesUpToTheSessionCount)
{
    ExportFolders f;
    const TypedFile<PropertyRecord> properties(f.data.path(), files::kProperty);
    for (const char* code : {"P1", "P2", "P3"}) {
        PropertyRecord p = PropertyRecord::blank();
        p.PropertyCode = code;
        p.PropertyName = std::string("Name of ") + code;
        properties.append(p);
    }
    // The third record is the blank one of a property still being added.
    f.s.PropertyCount = 2;
    // Only code and description are ticked. The third record lies beyond PropertyCount and is not
    // written.
    ASSERT_EQ(exportRecords(f.s, ExportSource::Properties, {true, true, false, false}, f.out.path(),
                            kPropertyExportFile, f.prompter),
              2);
    EXPECT_EQ(f.out.read(kPropertyExportFile), "\"P1,Name of P1\"\r\n\"P2,Name of P2\"\r\n");
}

TEST(Export, RefusalsAndFailuresWriteNothing)
{
    struct Case {
        const char* what;
        ExportSource source;
        std::vector<bool> ticked;
        std::string folderName;  // under the output folder; "" for the folder itself
        std::string fileName;
        std::string message;
    };
    // An empty tick vector is refused as nothing ticked, the same as eleven unticked boxes. A
    // blank name, or "..", counts as no name, while any slash is refused on its own.
    const Case cases[] = {
        {"no tenant box", ExportSource::Tenants, std::vector<bool>(11, false), "", "T.txt",
         kNothingTicked},
        {"only a property box for tenants", ExportSource::Tenants, {}, "", "T.txt", kNothingTicked},
        {"no property box",
         ExportSource::Properties,
         {false, false, false, false},
         "",
         "P.txt",
         kNothingTicked},
        {"name leading out of the folder", ExportSource::Tenants, ticks({1}, 11), "sub",
         "../escaped.txt", kExportNameHasSlash},
        {"name with a folder in it", ExportSource::Tenants, ticks({1}, 11), "", "sub/in.txt",
         kExportNameHasSlash},
        {"absolute name", ExportSource::Tenants, ticks({1}, 11), "", "/tmp/abs.txt",
         kExportNameHasSlash},
        {"blank name", ExportSource::Tenants, ticks({1}, 11), "", "  ", kNoExportFileName},
        {"dot dot", ExportSource::Tenants, ticks({1}, 11), "sub", "..", kNoExportFileName},
    };
    for (const auto& c : cases) {
        ExportFolders f;
        const auto folder = c.folderName.empty() ? f.out.path() : f.out.path() / c.folderName;
        EXPECT_FALSE(exportRecords(f.s, c.source, c.ticked, folder, c.fileName, f.prompter))
            << c.what;
        EXPECT_EQ(f.prompter.texts(), std::vector<std::string>{c.message}) << c.what;
        std::size_t files = 0;
        // The count walks the whole output folder, "sub" included, so a file written through
        // "../escaped.txt" or "sub/in.txt" would be found.
        for (const auto& e : std::filesystem::recursive_directory_iterator(f.out.path()))
            files += e.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 0u) << c.what;
        // The absolute name must not have created its file either.
        EXPECT_FALSE(std::filesystem::exists("/tmp/abs.txt")) << c.what;
    }
}

TEST(Export, AFileThatCannotBeCreatedIsReported)
{
    struct Case {
        const char* what;
        std::string folderName;
        std::string fileName;
    };
    // A folder that does not exist and a name that is an existing folder both fail only when the
    // file is opened.
    const Case cases[] = {
        {"folder that does not exist", "missing", "x.txt"},
        {"name of a folder", "", "sub"},
    };
    for (const auto& c : cases) {
        ExportFolders f;
        const auto folder = c.folderName.empty() ? f.out.path() : f.out.path() / c.folderName;
        EXPECT_FALSE(exportRecords(f.s, ExportSource::Tenants, ticks({1}, 11), folder, c.fileName,
                                   f.prompter))
            << c.what;
        ASSERT_EQ(f.prompter.asked.size(), 1u) << c.what;
        // rfind at position 0 tests that the message starts with kExportNotCreated. The rest of
        // the message is free to name the cause.
        EXPECT_EQ(f.prompter.asked[0].text.rfind(kExportNotCreated, 0), 0u) << c.what;
        EXPECT_EQ(f.prompter.asked[0].icon, Icon::Critical);
        EXPECT_TRUE(std::filesystem::is_directory(f.out.path() / "sub"));
        // After the failure the output folder still holds only "sub", which remains a folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.out.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << c.what;
    }
}

}  // namespace
}  // namespace rw
