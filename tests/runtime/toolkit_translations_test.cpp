// The toolkit's own dialogs and buttons speak the program's language.
#include "runtime/desktop/toolkit_translations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

TEST(ToolkitTranslations, PrintPageSetupAndSaveDialogsAreInSpanish)
{
    // Installed before the dialogs are built, so that the titles they set while being built
    // already pass through the translators.
    ASSERT_TRUE(rt::installToolkitTranslations());
    EXPECT_TRUE(rt::installToolkitTranslations());   // once is enough; again changes nothing

    QPrinter printer;
    QPrintDialog print(&printer);
    QPageSetupDialog setup(&printer);
    QFileDialog save;
    // A native dialog would have no Qt button box inside it for findChild to find.
    save.setOption(QFileDialog::DontUseNativeDialog);
    // Save mode is what gives the accept button the save text instead of the open one.
    save.setAcceptMode(QFileDialog::AcceptSave);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The texts are read from the widgets while this table is built. The save button is looked up
    // by its role first and otherwise taken as the first in the box. The ampersand in its expected
    // text marks the shortcut letter, which text() includes.
    const struct
    {
        const char *what;
        QString shown;
        QString expected;
    } cases[] = {
        {"print dialog", print.windowTitle(), u"Imprimir"_s},
        {"page set-up dialog", setup.windowTitle(), u"Configuración de página"_s},
        {"save button", save.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)
                            ? save.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->text()
                            : save.findChild<QDialogButtonBox *>()->buttons().value(0)->text(),
         u"&Guardar"_s},
        {"cancel button", buttons.button(QDialogButtonBox::Cancel)->text(), u"Cancelar"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.shown, c.expected);
    }
}
