/*
 * Exercises a settings frame that holds exclusion options as a six-bit mask, and pins down its
 * text, check box, folding and layout behaviour. Two masks matter throughout: the applied one,
 * read with ActiveOptions, and the edited one, read from the check boxes with GetCheckedOptions.
 * SetOptions sets both, clicks and Defaults touch only the boxes, Apply copies boxes to active,
 * and Undo copies active back to boxes. Captions and enabled states that depend on these masks are
 * read after FrameActionListUpdate, so the tests call it first. Each test builds its own frames
 * and shares nothing with the others.
 */
#include <gtest/gtest.h>

#include "review/USpellerConfirmOptionsFrame.h"

namespace {

// Bit i of the mask stands for option i, and names are joined in bit order. Bit 3 (8) covers bit 4
// (16), so 24 reads the same as 8, and 63 lists five names rather than six. Bit 4 is named only
// when bit 3 is clear, as in 16 and in 1 | 16 | 32 = 49.
TEST(OptionsFrame, SummaryNamesTheOptionsInForce) {
  struct Case {
    TExclusionOptions Options;
    const char16_t* Summary;
  } Cases[] = {
      {0, u"Currently Excluding: "},
      {7,
       u"Currently Excluding: Words with numbers, Mixed case words in source, Segments with "
       u"source=target"},
      {24, u"Currently Excluding: UPPERCASE words"},
      {8, u"Currently Excluding: UPPERCASE words"},
      {16, u"Currently Excluding: UPPERCASE words in source"},
      {32, u"Currently Excluding: Abbreviations"},
      {1 | 16 | 32,
       u"Currently Excluding: Words with numbers, UPPERCASE words in source, Abbreviations"},
      {63,
       u"Currently Excluding: Words with numbers, Mixed case words in source, Segments with "
       u"source=target, UPPERCASE words, Abbreviations"},
  };
  for (const auto& C : Cases) {
    // The cast makes a failing case print its mask as a plain number.
    EXPECT_EQ(TSpellerConfirmOptionsFrame::BuildSummary(C.Options), C.Summary) << int(C.Options);
  }
}

// The short names feed the summary while the captions label the boxes. The two lists differ in
// wording but must stay in the same bit order, because one index selects from both.
TEST(OptionsFrame, NamesAndCaptionsPerBit) {
  const char16_t* Names[] = {u"Words with numbers",          u"Mixed case words in source",
                             u"Segments with source=target", u"UPPERCASE words",
                             u"UPPERCASE words in source",   u"Abbreviations"};
  const char16_t* Captions[] = {u"Words with numbers",
                                u"Words in mixed case with a match in source text",
                                u"Segments where target text matches source text",
                                u"Words in UPPERCASE",
                                u"Words in UPPERCASE with a match in source text",
                                u"Abbreviations"};
  TSpellerConfirmOptionsFrame Frame;
  for (int Bit = 0; Bit < 6; ++Bit) {
    EXPECT_EQ(TSpellerConfirmOptionsFrame::GetOptionName(Bit), Names[Bit]);
    EXPECT_EQ(Frame.CheckBoxes()[static_cast<std::size_t>(Bit)].Caption, Captions[Bit]);
  }
  // 6 and -1 lie just outside the valid bits 0 to 5, so the lookup has to check both ends of the
  // range.
  EXPECT_EQ(TSpellerConfirmOptionsFrame::GetOptionName(6), u"");
  EXPECT_EQ(TSpellerConfirmOptionsFrame::GetOptionName(-1), u"");
}

TEST(OptionsFrame, CreationShowsTheDefaultsFoldedWithNothingActive) {
  TSpellerConfirmOptionsFrame Frame;
  // A new frame already differs between its two masks: the boxes show 1 + 2 + 4 = 7 while nothing
  // is applied yet.
  EXPECT_EQ(Frame.GetCheckedOptions(), 7);
  EXPECT_EQ(Frame.ActiveOptions(), 0);
  EXPECT_FALSE(Frame.Expanded());
  EXPECT_FALSE(Frame.MainPanel().Enabled);
  EXPECT_EQ(Frame.SettingsLabel().Caption, u"Default Options");
  EXPECT_EQ(Frame.ActionSettings().Caption, u"Exclusions \u25BC");
  EXPECT_EQ(Frame.ActionApply().Caption, u"&Apply");
  EXPECT_EQ(Frame.ActionUndo().Caption, u"&Undo");
  EXPECT_EQ(Frame.ActionSetDefaults().Caption, u"&Defaults");
  EXPECT_EQ(Frame.ExcludeGroupBox().Caption, u"Exclude");
}

// Runs through all 64 masks, including those such as 8 where the fourth box is checked without the
// fifth. SetCheckBoxes must therefore not link the two boxes itself; that happens on a click.
TEST(OptionsFrame, CheckBoxesShowEveryOptionSetExactly) {
  TSpellerConfirmOptionsFrame Frame;
  for (int Value = 0; Value < 64; ++Value) {
    Frame.SetCheckBoxes(static_cast<TExclusionOptions>(Value));
    EXPECT_EQ(Frame.GetCheckedOptions(), Value);
    for (int Bit = 0; Bit < 6; ++Bit) {
      EXPECT_EQ(Frame.CheckBoxes()[static_cast<std::size_t>(Bit)].Checked,
                ((Value >> Bit) & 1) != 0);
    }
  }
}

TEST(OptionsFrame, SetOptionsAndUndo) {
  TSpellerConfirmOptionsFrame Frame;
  Frame.SetOptions(24);
  EXPECT_EQ(Frame.ActiveOptions(), 24);
  EXPECT_EQ(Frame.GetCheckedOptions(), 24);
  Frame.ClickCheckBox(0, true);
  Frame.ClickCheckBox(3, false);
  EXPECT_EQ(Frame.ActiveOptions(), 24) << "editing the boxes applies nothing";
  Frame.ActionUndoExecute();
  // Undo restores from the applied mask, so both edits vanish at once: the boxes return to 8 + 16
  // = 24.
  EXPECT_EQ(Frame.GetCheckedOptions(), 24);
  Frame.ClickCheckBox(5, true);
  Frame.Undo();
  EXPECT_EQ(Frame.GetCheckedOptions(), 24);
}

TEST(OptionsFrame, DefaultsEnabledExactlyWhenTheBoxesDifferFromSeven) {
  struct Case {
    TExclusionOptions Boxes;
    bool DefaultsEnabled;
  } Cases[] = {{0, true}, {7, false}, {15, true}, {6, true}, {39, true}};
  // One frame serves all cases, since SetOptions replaces both masks and leaves nothing over from
  // the case before.
  TSpellerConfirmOptionsFrame Frame;
  for (const auto& C : Cases) {
    Frame.SetOptions(C.Boxes);
    Frame.FrameActionListUpdate();
    EXPECT_EQ(Frame.ActionSetDefaults().Enabled, C.DefaultsEnabled) << int(C.Boxes);
  }
  // Defaults alone changes only the boxes.
  Frame.SetOptions(0);
  Frame.ActionSetDefaultsExecute();
  EXPECT_EQ(Frame.GetCheckedOptions(), 7);
  EXPECT_EQ(Frame.ActiveOptions(), 0);
  EXPECT_EQ(Frame.TakeFocusRequest(), TFocus::OptionsFrame) << "CheckBox1";
  // Reading the focus request also clears it, so a second read reports no request.
  EXPECT_EQ(Frame.TakeFocusRequest(), TFocus::Other) << "asked for once";
  Frame.FrameActionListUpdate();
  EXPECT_FALSE(Frame.ActionSetDefaults().Enabled);
}

TEST(OptionsFrame, UppercaseInSourceFollowsAndGreysWithUppercase) {
  TSpellerConfirmOptionsFrame Frame;
  Frame.SetOptions(24);
  Frame.FrameActionListUpdate();
  EXPECT_TRUE(Frame.CheckBoxes()[4].Checked);
  EXPECT_FALSE(Frame.CheckBoxes()[4].Enabled) << "greyed under a checked Words in UPPERCASE";

  Frame.ClickCheckBox(3, false);  // the user unchecks it
  Frame.FrameActionListUpdate();
  EXPECT_FALSE(Frame.CheckBoxes()[4].Checked);
  EXPECT_TRUE(Frame.CheckBoxes()[4].Enabled);

  Frame.ClickCheckBox(4, true);  // on its own again
  Frame.FrameActionListUpdate();
  // The update must leave a fifth box checked on its own. Clearing it whenever the fourth is
  // unchecked would turn this 16 into 0.
  EXPECT_EQ(Frame.GetCheckedOptions(), 16);

  Frame.ClickCheckBox(3, true);
  Frame.FrameActionListUpdate();
  EXPECT_TRUE(Frame.CheckBoxes()[4].Checked);
  EXPECT_FALSE(Frame.CheckBoxes()[4].Enabled);
}

// Starting from an empty mask, index 3 yields 8 + 16 = 24 straight after the click, with no update
// needed. Indexes 6 and -1 match no box and change nothing.
TEST(OptionsFrame, AClickChangesItsOwnBoxAndOnlyTheFourthCarriesTheFifth) {
  struct Case {
    int Index;
    TExclusionOptions Checked;
  } Cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8 | 16}, {4, 16}, {5, 32}, {6, 0}, {-1, 0}};
  for (const auto& C : Cases) {
    TSpellerConfirmOptionsFrame Frame;
    Frame.SetOptions(0);
    Frame.ClickCheckBox(C.Index, true);
    EXPECT_EQ(Frame.GetCheckedOptions(), C.Checked) << C.Index;
    EXPECT_EQ(Frame.ActiveOptions(), 0) << "a click applies nothing";
  }
}

TEST(OptionsFrame, LabelReadsEditingWhileUnfoldedAndTheSummaryOtherwise) {
  TSpellerConfirmOptionsFrame Frame;
  Frame.SetOptions(7);
  Frame.FrameActionListUpdate();
  EXPECT_EQ(Frame.SettingsLabel().Caption, TSpellerConfirmOptionsFrame::BuildSummary(7));
  Frame.ActionSettingsExecute();
  Frame.FrameActionListUpdate();
  EXPECT_EQ(Frame.SettingsLabel().Caption, u"Editing...");
}

TEST(OptionsFrame, FoldingKeepsUnappliedEditsUntilUndo) {
  TSpellerConfirmOptionsFrame Frame;
  Frame.SetOptions(7);
  Frame.ActionSettingsExecute();
  Frame.ClickCheckBox(5, true);
  Frame.ActionSettingsExecute();  // fold with the button
  Frame.FrameActionListUpdate();
  EXPECT_FALSE(Frame.Expanded());
  // The boxes now hold 7 + 32 = 39, but the label is built from the applied 7.
  EXPECT_EQ(Frame.SettingsLabel().Caption, TSpellerConfirmOptionsFrame::BuildSummary(7))
      << "the summary shows the applied options, without Abbreviations";
  Frame.ActionSettingsExecute();
  EXPECT_TRUE(Frame.CheckBoxes()[5].Checked) << "still checked after unfolding again";
  Frame.Undo();
  EXPECT_FALSE(Frame.CheckBoxes()[5].Checked);
  EXPECT_EQ(Frame.ActiveOptions(), 7);
}

TEST(OptionsFrame, ApplyTakesTheBoxesFoldsAndNotifies) {
  TSpellerConfirmOptionsFrame Frame;
  Frame.SetOptions(0);
  // The layout comes before unfolding so that the folded height saved at that moment is the
  // laid-out one.
  Frame.UpdateLayout(13);
  Frame.ActionSettingsExecute();
  Frame.ActionSetDefaultsExecute();
  std::vector<TExclusionOptions> Applied;
  bool FoldedWhenNotified = false;
  // The handler records what it sees while running, which fixes the order: options are applied and
  // the frame is folded before the notification. The vector also shows that it ran exactly once.
  Frame.SetOnApply([&](TSpellerConfirmOptionsFrame& F) {
    Applied.push_back(F.ActiveOptions());
    FoldedWhenNotified = !F.Expanded();
  });
  Frame.ActionApplyExecute();
  EXPECT_EQ(Applied, (std::vector<TExclusionOptions>{7}));
  EXPECT_TRUE(FoldedWhenNotified);
  EXPECT_EQ(Frame.ActiveOptions(), 7);
  EXPECT_EQ(Frame.Height(), Frame.TopPanel().Height) << "the folded size came back";

  Frame.SetOnApply(nullptr);
  Frame.ClickCheckBox(0, false);
  Frame.ActionApplyExecute();  // no handler: only applied
  EXPECT_EQ(Frame.ActiveOptions(), 6);
}

TEST(OptionsFrame, LayoutFollowsTheFont) {
  // 7 pixels per character: "Exclusions ▼" is 84 wide; the label 13 high.
  TFixedWidthMeasurer Measurer(7);
  TSpellerConfirmOptionsFrame Frame(&Measurer);
  Frame.UpdateLayout(13);
  // 12 characters * 7 + 24 = 108. The label then starts 16 further right, at 124.
  EXPECT_EQ(Frame.ExpandButton().Width, 108);
  EXPECT_EQ(Frame.ExpandButton().Height, 21);
  EXPECT_EQ(Frame.TopPanel().Height, 22);
  EXPECT_EQ(Frame.Height(), 22);
  EXPECT_EQ(Frame.SettingsLabel().Left, 124);
  EXPECT_EQ(Frame.SettingsLabel().Height, 21);
  EXPECT_EQ(Frame.SettingsLabel().Width, 584 - 124 - 4);
  EXPECT_EQ(Frame.SettingsBevel().Left, 122);
  EXPECT_EQ(Frame.SettingsBevel().Top, 0);
  EXPECT_EQ(Frame.SettingsBevel().Width, 460);
  EXPECT_EQ(Frame.SettingsBevel().Height, 22);
  // The row step is the label height plus 3, here 16, and the first row sits one step down. The
  // group box takes seven steps plus 3, giving 115.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(Frame.CheckBoxes()[static_cast<std::size_t>(i)].Top, (i + 1) * 16);
  EXPECT_EQ(Frame.ExcludeGroupBox().Height, 115);
  EXPECT_EQ(Frame.ApplyButton().Top, 8 + 115 + 4);
  EXPECT_EQ(Frame.ApplyButton().Width, 108);
  EXPECT_EQ(Frame.ApplyButton().Height, 24);
  EXPECT_EQ(Frame.DefaultsButton().Left, Frame.ApplyButton().Left + 108 + 6);
  EXPECT_EQ(Frame.DefaultsButton().Top, Frame.ApplyButton().Top);
  EXPECT_EQ(Frame.DefaultsButton().Width, 108);
  EXPECT_EQ(Frame.DefaultsButton().Height, 24);
  // Top panel 22, button top 127, button height 24 and a margin of 6 add up to 179.
  EXPECT_EQ(Frame.ExpandedHeight(), 22 + 127 + 24 + 6);
  EXPECT_EQ(Frame.ExpandedWidth(), 4 * 108 + 16);
  EXPECT_EQ(Frame.ExcludeGroupBox().Width, 4 * 108);

  // A larger font: everything grows with the label.
  TFixedWidthMeasurer Wide(9);
  TSpellerConfirmOptionsFrame Big(&Wide);
  Big.UpdateLayout(19);
  EXPECT_EQ(Big.ExpandButton().Width, 12 * 9 + 24);
  EXPECT_EQ(Big.ExpandButton().Height, 27);
  EXPECT_EQ(Big.CheckBoxes()[5].Top, 6 * 22);
  EXPECT_EQ(Big.ExcludeGroupBox().Height, 7 * 22 + 3);
}

TEST(OptionsFrame, UnfoldingAndFoldingSwapTheSizeAndTheCaption) {
  struct Case {
    bool Windows2000;
    const char16_t *Down, *Up;
  } Cases[] = {{false, u"Exclusions \u25BC", u"Exclusions \u25B2"},
               {true, u"Exclusions v", u"Exclusions ^"}};
  for (const auto& C : Cases) {
    TFixedWidthMeasurer Measurer(7);
    TSpellerConfirmOptionsFrame Frame(&Measurer, C.Windows2000);
    EXPECT_EQ(Frame.ActionSettings().Caption, C.Down);
    Frame.UpdateLayout(13);
    // 600 differs from the initial width of 584, so getting it back after folding proves that the
    // size was saved on unfolding.
    Frame.SetWidth(600);
    Frame.SetExpanded(true);
    EXPECT_TRUE(Frame.Expanded());
    EXPECT_TRUE(Frame.MainPanel().Enabled);
    EXPECT_EQ(Frame.ActionSettings().Caption, C.Up);
    EXPECT_EQ(Frame.CollapsedWidth(), 600);
    EXPECT_EQ(Frame.CollapsedHeight(), 22);
    EXPECT_EQ(Frame.Width(), Frame.ExpandedWidth());
    EXPECT_EQ(Frame.Height(), Frame.ExpandedHeight());
    Frame.SetExpanded(false);
    EXPECT_FALSE(Frame.MainPanel().Enabled);
    EXPECT_EQ(Frame.ActionSettings().Caption, C.Down);
    EXPECT_EQ(Frame.Width(), 600);
    EXPECT_EQ(Frame.Height(), 22);
  }
}

TEST(OptionsFrame, FoldingAFoldedFrameKeepsItsSize) {
  TSpellerConfirmOptionsFrame Frame;
  Frame.UpdateLayout(13);
  Frame.SetExpanded(false);  // before any unfolding: nothing saved yet
  EXPECT_EQ(Frame.Width(), 584);
  EXPECT_EQ(Frame.Height(), 22);
  Frame.SetExpanded(true);
  // The second call finds the frame already unfolded and must skip the saving step, or the folded
  // size would be lost.
  Frame.SetExpanded(true);
  Frame.SetExpanded(false);
  EXPECT_EQ(Frame.Width(), 584) << "unfolding twice must not save the unfolded size";
  EXPECT_EQ(Frame.Height(), 22);
}

}  // namespace
