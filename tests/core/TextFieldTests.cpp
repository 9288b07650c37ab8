/*
 * Sends characters and backspaces through the engine's input queue to one text field and compares
 * both its value and what its label shows. Typing goes through Type, which queues the keys and
 * steps one frame so that the field can take them.
 */
#include "game/core/TextField.h"

#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

class TextFieldTest : public EngineFixture {
protected:
    TextFieldTest()
    {
        engine.Scenes().Register("Test", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Test");
        engine::Object* object = engine.CreateObject("Field");
        label = object->AddComponent<engine::Text>();
        field = object->AddComponent<TextField>();
        field->label = label;
        field->placeholder = "Account name";
        field->maxLength = 6;
        StepFrames(1);
    }

    // Queues one byte at a time, so a character of two UTF-8 bytes arrives as two separate inputs.
    // As '<' means backspace, it cannot be typed as text.
    void Type(const std::string& text)
    {
        for (const char c : text) {
            if (c == '<') {
                engine.GetInput().QueueBackspace();
            } else {
                engine.GetInput().QueueText(std::string(1, c));
            }
        }
        StepFrames(1);
    }

    engine::Text* label = nullptr;
    TextField* field = nullptr;
};

TEST_F(TextFieldTest, TakesPrintableTextWhileFocusedUpToItsLength)
{
    Type("ignored");
    EXPECT_EQ(field->Value(), "");
    EXPECT_EQ(label->text, "Account name");

    field->Focus();
    struct Case {
        const char* name;
        const char* typed;  // '<' is a backspace
        const char* value;
    };
    // Rows build on the value left by the row before: "chef" less three is "c", and "ab" plus
    // "cdefgh" stops at six characters.
    const Case cases[] = {
        {"letters", "chef", "chef"},
        {"backspaces", "<<<", "c"},
        {"backspace on empty", "<<", ""},
        {"control and non-ASCII bytes are dropped", "a\tb\xC3\xA9", "ab"},
        {"stops at the length", "cdefgh", "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(c.typed);
        EXPECT_EQ(field->Value(), c.value);
        // The label adds a bar after the text while the field has focus; the bar is not part of
        // the value.
        EXPECT_EQ(label->text, std::string(c.value) + "|");
    }
}

}  // namespace
}  // namespace game
