#!/usr/bin/env bash
# The layering check on small trees: each case is one source file with one include, and whether
# the check must refuse it (with the words it must say) or let it pass.
# usage: tests/check-layers-test.sh CHECK-SCRIPT
set -uo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# case FILE LINE EXPECTED: EXPECTED is "pass" or a text the refusal must hold.
case_() {
  local file=$1 line=$2 expected=$3 tree out status
  tree=$(mktemp -d "$scratch/tree.XXXX")
  mkdir -p "$tree/$(dirname "$file")"
  printf '%s\nint x;\n' "$line" >"$tree/$file"
  out=$("$check" "$tree" 2>&1)
  status=$?
  if [ "$expected" = pass ]; then
    if [ $status -ne 0 ]; then
      echo "FAIL: $file with '$line' was refused: $out"
      failed=1
    fi
  elif [ $status -eq 0 ] || [[ $out != *"$expected"* ]]; then
    echo "FAIL: $file with '$line' should be refused with '$expected'; got ($status): $out"
    failed=1
  fi
}

# Down the layers, and within a folder.
case_ review/A.cpp '#include "progress/UProgressDialog.h"' pass
case_ review/A.cpp '#include "review/B.h"' pass
case_ spelling/A.cpp '#include "segment/USegment.h"' pass
case_ review/A.cpp '#include "A.h"' pass
# Up or sideways.
case_ segment/A.cpp '#include "spelling/UHunSpell.h"' "spelling is not below segment"
case_ review/A.cpp '#include "spelling/USpellerSpanish.h"' "spelling is not below review"
case_ model/A.h '#include "plugin/UDeclare.h"' "plugin is not below model"
case_ spelling/A.cpp '#include "tests/support/FakeSpeller.h"' "tests is not below spelling"
case_ review/A.cpp '#  include "plugin/UDeclare.h"' "plugin is not below review"
# A logic folder and its bindings.
case_ review/A.cpp '#include "review/win32/UReviewWindow.h"' "does not see its win32 binding"
case_ review/A.cpp '#include "review/headless/UHeadlessReview.h"' "does not see its headless binding"
case_ review/headless/A.cpp '#include "review/win32/UReviewWindow.h"' "does not see its win32"
case_ review/headless/A.cpp '#include "review/USpellerConfirmDialog.h"' pass
case_ review/win32/A.cpp '#include "review/win32/B.h"' pass
case_ review/win32/A.cpp '#include "about/win32/UBaseAboutDialogWindow.h"' pass
case_ review/win32/A.cpp '#include "platform/win32/Window.h"' pass
case_ about/posix/A.cpp '#include "about/win32/B.h"' "does not see its win32"
case_ review/A.cpp '#include "progress/win32/ProgressWindow.h"' "includes the binding"
case_ review/headless/A.cpp '#include "progress/terminal/UTerminalProgressView.h"' "includes the binding"
case_ plugin/UDeclare.cpp '#include "review/win32/UReviewWindow.h"' "includes the binding"
case_ plugin/KorvoQASpellerH_sl_SI.cpp '#include "review/win32/UReviewWindow.h"' pass
case_ platform/Text.cpp '#include "platform/posix/CodePages.h"' "does not see its posix binding"
# Paths the layer table does not know.
case_ review/A.cpp '#include "win32/UReviewWindow.h"' "win32 is not a folder of the tree"
case_ review/A.cpp '#include "../plugin/UDeclare.h"' ".. is not a folder of the tree"
case_ newfolder/A.cpp '#include <string>' "newfolder has no layer"
# The Windows API.
case_ progress/win32/A.cpp '#include <windows.h>' pass
case_ platform/win32/A.cpp '#include <commctrl.h>' pass
case_ tests/win32/A.cpp '#include <windows.h>' pass
case_ model/A.h '#include <windows.h>' "outside a win32/ folder"
case_ review/A.cpp '#  include <Windows.h>' "outside a win32/ folder"
case_ about/A.cpp '#include <shellapi.h>' "outside a win32/ folder"
case_ tests/unit/A.cpp '#include <winuser.h>' "outside a win32/ folder"
case_ tools/host/A.cpp '#include <io.h>' pass

[ $failed -eq 0 ] && echo "the layering check refuses what it must and passes the rest"
exit $failed
