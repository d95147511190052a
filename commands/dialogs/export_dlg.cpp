/*
 * Turns what the user does in the export dialog into a file name, a format, a drawing area and an
 * output size. Each showing starts from defaults overlaid with the stored settings. The handlers
 * then keep the type, the file extension, the units and the area pointer in step with one another.
 * Accept settles the path and type first, checks the size against the matching device, stores the
 * choices and only then converts the size to device units. The type index ties the tables, the
 * extension lookup and the device factory together, so all of them must keep the same order.
 */
#include "commands/dialogs/export_dlg.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "commands/dialogs/area_window.h"
#include "commands/dialogs/typed_extension.h"
#include "core/paths.h"
#include "export/export_device.h"
#include "export/hpgl_export.h"
#include "export/pdf_export.h"
#include "export/svg_export.h"
#include "platform/file_system.h"

namespace {

constexpr int kTypeCount = 5;
constexpr int kUnitsCount = 3;
// Indexed by CExportDlg::Type, like the columns of kDeviceUnits, so a new type needs an entry at
// the same position in both.
constexpr std::string_view kExtensions[kTypeCount] = {".plt", ".pdf", ".svg", ".svgz", ".eps"};

// Rows: units; columns: HPGL, PDF, SVG, compressed SVG, EPS.
constexpr double kDeviceUnits[kUnitsCount][kTypeCount] = {
    {1.0, 1.0, 1.0, 1.0, 1.0},
    {1016.0, 72.0, 1.0, 1.0, 72.0},
    {40.0, 2.834645669291339, 1.0, 1.0, 2.834645669291339},
};

// Output sizes stay well inside the integers the display surface computes
// its device rectangle with.
constexpr double kMaxExportPixels = INT_MAX / 2.0;

double RoundForUnits(double value, int units) {
  if (units == CExportDlg::kUnitsPixel) return std::floor(value + 0.5);
  return std::floor(value * 10000.0 + 0.5) / 10000.0;
}

}  // namespace

double CExportDlg::DeviceUnitsPerUnit(int units, int type) {
  if (units < 0 || units >= kUnitsCount || type < 0 || type >= kTypeCount) return 1.0;
  return kDeviceUnits[units][type];
}

std::string CExportDlg::Extension(int type) {
  if (type < 0 || type >= kTypeCount) return {};
  return std::string(kExtensions[type]);
}

int CExportDlg::TypeOfPath(const std::string& path, int type) {
  return TypedExtensionType(path, kExtensions).value_or(type);
}

// The empty name is answered first, or the box would show a bare extension as if it were a name.
std::string CExportDlg::BrowseName(const std::string& name, int type) {
  if (name.empty()) return {};
  return PathWithoutExtension(PathFileName(name), Extension(type));
}

void CExportDlg::OnInitDialog() { InitFrom(LoadExportDlgSettings()); }

// The area comes first, then the type, units and size, and last the file name, whose extension
// depends on the type just restored. A stored value that is missing leaves its default in place.
void CExportDlg::InitFrom(const std::optional<ExportDlgSettings>& stored) {
  m_dWidth = 800.0;
  m_dHeight = 600.0;
  m_nUnits = kUnitsPixel;
  m_nType = kTypeHpgl;
  if (!m_bFirstShow) {
    // Back from a window pick: the picked corners are the window.
    SelectArea(kAreaWindow);
  } else {
    SelectArea(stored ? stored->area.value_or(kAreaDisplay) : kAreaDisplay);
    if (stored && stored->window) {
      const std::array<double, 4>& corners = *stored->window;
      m_ptWindow[0] = {corners[0], corners[1]};
      m_ptWindow[1] = {corners[2], corners[3]};
    } else {
      // With no stored corners the window starts as the display, so choosing the window area has a
      // rectangle to work with.
      CopyDisplayToWindow();
    }
  }
  if (stored) {
    // Clamping keeps a stored index inside the tables: a type of 9 becomes 4, EPS. The stored
    // width and height are taken as read and are checked in Accept.
    if (stored->type) m_nType = std::clamp(*stored->type, 0, kTypeCount - 1);
    if (stored->units) m_nUnits = std::clamp(*stored->units, 0, kUnitsCount - 1);
    if (stored->width) m_dWidth = *stored->width;
    if (stored->height) m_dHeight = *stored->height;
  }
  ReplaceExtension();
}

// The code and the pointer are set together so that they name the same rectangle. The pointer
// refers to the member array, so corners filled in afterwards, as InitFrom does, are seen through
// it.
void CExportDlg::SelectArea(int area) {
  m_nArea = static_cast<short>(std::clamp(area, static_cast<int>(kAreaDisplay), static_cast<int>(kAreaLimits)));
  m_pWindow = AreaWindow(*this, m_nArea);
}

void CExportDlg::SelectType(int type) {
  if (type < 0 || type >= kTypeCount) return;
  m_nType = type;
  ReplaceExtension();
  ApplyUnitsRule();
}

void CExportDlg::SelectUnits(int units) {
  if (units < 0 || units >= kUnitsCount || units == m_nUnits) return;
  // The factor needs the old units, so m_nUnits changes last. With HPGL, 2 inches to millimetres
  // is 2 * 1016 / 40 = 50.8.
  const double factor = DeviceUnitsPerUnit(m_nUnits, m_nType) / DeviceUnitsPerUnit(units, m_nType);
  m_dWidth = RoundForUnits(m_dWidth * factor, units);
  m_dHeight = RoundForUnits(m_dHeight * factor, units);
  m_nUnits = units;
}

void CExportDlg::TakeChosenFile(const std::string& path) {
  m_strFileName = path;
  // An unknown extension keeps the present type. The type has to be settled before the units rule,
  // which looks at it.
  m_nType = TypeOfPath(path, m_nType);
  ApplyUnitsRule();
}

void CExportDlg::TakeBrowsedFile(const std::string& path) {
  // A path without a folder leaves the shown folder as it was.
  if (const std::string folder = PathDirectory(path); !folder.empty()) m_strFolder = folder;
  TakeChosenFile(path);
}

std::string CExportDlg::Accept() {
  std::string path = TypedPathInFolder(m_strFileName, m_strFolder);
  if (path.empty()) return "Please choose the file to export to.";
  // The extension includes its dot, so a size of 1 is a name ending in a bare dot and is treated
  // below like a name with no extension.
  const std::string extension = PathExtension(path);
  // The extension tells every program the type: a drawing's name typed
  // over the proposed one had the drawing replaced by a picture that Open
  // then refused.
  if (extension.size() > 1 && !TypedExtensionType(path, kExtensions))
    return "Export cannot write a " + extension + " file. It writes HPGL (.plt), PDF (.pdf), SVG (.svg), "
           "compressed SVG (.svgz) and EPS (.eps) files; drawings (.dwg, .dxf) are written by Save As.";
  // A name without an extension gets the listed type's, as a save
  // dialog's does; one typed over the proposed one with another type's
  // extension is written as that type, whatever the list shows.
  if (extension.size() <= 1) path = PathWithoutExtension(path, Extension(m_nType));
  TakeChosenFile(path);
  // Read after TakeChosenFile, which may have changed the type and the units. With HPGL listed and
  // inches chosen, typing "a.pdf" makes the factor 72, not 1016.
  const double perUnit = DeviceUnitsPerUnit(m_nUnits, m_nType);
  const std::unique_ptr<FcExportDevice> device = MakeExportDevice(m_nType);
  std::string refusal = CheckExportSize(m_dWidth * perUnit, m_dHeight * perUnit, device != nullptr ? device->scale : 1.0);
  if (!refusal.empty()) return refusal;
  // A store that cannot be written loses the choices, not the export.
  SaveExportDlgSettings(Settings());
  // Converted after saving, so the store keeps the size in the chosen units. For PDF, 10 inches
  // are stored as 10 and handed to the command as 720; saved later, they would come back as 720
  // inches.
  m_dWidth *= perUnit;
  m_dHeight *= perUnit;
  return {};
}

ExportDlgSettings CExportDlg::Settings() const {
  ExportDlgSettings settings;
  settings.area = m_nArea;
  settings.window = std::array<double, 4>{m_ptWindow[0].x, m_ptWindow[0].y, m_ptWindow[1].x, m_ptWindow[1].y};
  settings.type = m_nType;
  settings.units = m_nUnits;
  settings.width = m_dWidth;
  settings.height = m_dHeight;
  return settings;
}

// Only the units change, not the numbers. The SVG columns hold 1 for each of the units, so the
// size in device units stays the same.
void CExportDlg::ApplyUnitsRule() {
  if (!UnitsEnabled()) m_nUnits = kUnitsPixel;
}

void CExportDlg::ReplaceExtension() {
  if (m_strFileName.empty()) return;
  m_strFileName = PathWithoutExtension(m_strFileName, Extension(m_nType));
}

void CExportDlg::CopyDisplayToWindow() {
  m_ptWindow[0] = m_ptDisplay[0];
  m_ptWindow[1] = m_ptDisplay[1];
}

// Both SVG types share one device class and differ only in its compressed flag.
std::unique_ptr<FcExportDevice> MakeExportDevice(int type) {
  switch (type) {
    case CExportDlg::kTypeHpgl:
      return std::make_unique<FcHPGLExportDevice>();
    case CExportDlg::kTypePdf:
      return std::make_unique<FcPDFExportDevice>();
    case CExportDlg::kTypeSvg:
    case CExportDlg::kTypeSvgz: {
      auto device = std::make_unique<FcSVGExportDevice>();
      device->compressed = type == CExportDlg::kTypeSvgz;
      return device;
    }
    case CExportDlg::kTypeEps:
      return std::make_unique<FcEpsExportDevice>();
    default:
      return nullptr;
  }
}

std::optional<int> ExportPixels(double deviceUnits, double scale) {
  const double pixels = scale * deviceUnits + 0.5;
  if (!std::isfinite(pixels) || !(pixels >= 1.0) || pixels > kMaxExportPixels) return std::nullopt;
  return static_cast<int>(pixels);
}

std::string CheckExportSize(double width, double height, double scale) {
  // Written as negated comparisons so that NaN is refused too. An infinite size passes here and is
  // reported as too large below.
  if (!(width > 0.0) || !(height > 0.0)) return "The width and the height must be numbers greater than 0.";
  for (const double size : {width, height}) {
    if (ExportPixels(size, scale)) continue;
    // Less than half an output pixel rounds to none.
    return scale * size < 0.5 ? "The size is too small to export." : "The size is too large to export.";
  }
  return {};
}
