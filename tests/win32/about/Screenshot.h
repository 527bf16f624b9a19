#pragma once

// A window as it is on the screen, saved as a 24-bit BMP file.

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace AboutTest {

inline bool SaveScreenshot(HWND Window, const std::wstring& File) {
  RECT R;
  GetWindowRect(Window, &R);
  const int W = R.right - R.left, H = R.bottom - R.top;
  HDC Screen = GetDC(nullptr);
  HDC Memory = CreateCompatibleDC(Screen);
  BITMAPINFO Info{};
  Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  Info.bmiHeader.biWidth = W;
  Info.bmiHeader.biHeight = H;
  Info.bmiHeader.biPlanes = 1;
  Info.bmiHeader.biBitCount = 24;
  Info.bmiHeader.biCompression = BI_RGB;
  void* Bits = nullptr;
  HBITMAP Bitmap = CreateDIBSection(Screen, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HGDIOBJ Old = SelectObject(Memory, Bitmap);
  const DWORD Stride = ((static_cast<DWORD>(W) * 3 + 3) / 4) * 4;
  const DWORD ImageSize = Stride * static_cast<DWORD>(H);
  // The display may show the window a moment after it is painted: a picture of one colour is
  // taken again, and is a failure if it stays so.
  BOOL Copied = FALSE;
  bool Blank = true;
  for (int Try = 0; Try < 20 && Blank; ++Try) {
    if (Try > 0) Sleep(150);
    Copied = BitBlt(Memory, 0, 0, W, H, Screen, R.left, R.top, SRCCOPY);
    GdiFlush();
    const auto* Pixels = static_cast<const unsigned char*>(Bits);
    Blank = Bits == nullptr || std::all_of(Pixels, Pixels + ImageSize,
                                           [&](unsigned char B) { return B == Pixels[0]; });
  }
  BITMAPFILEHEADER Header{};
  Header.bfType = 0x4D42;
  Header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  Header.bfSize = Header.bfOffBits + ImageSize;
  std::ofstream Out(File.c_str(), std::ios::binary);
  Out.write(reinterpret_cast<const char*>(&Header), sizeof(Header));
  Out.write(reinterpret_cast<const char*>(&Info.bmiHeader), sizeof(BITMAPINFOHEADER));
  Out.write(static_cast<const char*>(Bits), ImageSize);
  SelectObject(Memory, Old);
  DeleteObject(Bitmap);
  DeleteDC(Memory);
  ReleaseDC(nullptr, Screen);
  return Copied && !Blank && Out.good();
}

}  // namespace AboutTest
