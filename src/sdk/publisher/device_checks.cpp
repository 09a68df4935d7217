/*
 * Answers two questions about the device with the help of the phone plug-in: which country it is
 * in, and whether certain apps are installed. The country goes through a table kept as one text,
 * which is split anew for each lookup. Nothing is stored between calls, so the methods may be
 * called in any order.
 */
#include "sdk/publisher/device_checks.h"

#include "sdk/plugins/phone.h"
#include "sdk/plugins/texts.h"

namespace Tarvex::Quenly {

namespace {

// One space separates the rows, and a colon the two codes in each. The lookup reads both halves
// without a check, so a row must never lack its colon.
constexpr std::string_view CountryCodes =
    "AFG:AF ALB:AL ARE:AE ARG:AR ARM:AM AUS:AU AUT:AT AZE:AZ BEL:BE BGD:BD BGR:BG BHR:BH BIH:BA BLR:BY BLZ:BZ BOL:BO "
    "BRA:BR BRN:BN CAN:CA CHE:CH CHL:CL CHN:CN COL:CO CRI:CR CZE:CZ DEU:DE DNK:DK DOM:DO DZA:DZ ECU:EC EGY:EG ESP:ES "
    "EST:EE ETH:ET FIN:FI FRA:FR FRO:FO GBR:GB GEO:GE GRC:GR GRL:GL GTM:GT HKG:HK HND:HN HRV:HR HUN:HU IDN:ID IND:IN "
    "IRL:IE IRN:IR IRQ:IQ ISL:IS ISR:IL ITA:IT JAM:JM JOR:JO JPN:JP KAZ:KZ KEN:KE KGZ:KG KHM:KH KOR:KR KWT:KW LAO:LA "
    "LBN:LB LBY:LY LIE:LI LKA:LK LTU:LT LUX:LU LVA:LV MAC:MO MAR:MA MCO:MC MDV:MV MEX:MX MKD:MK MLT:MT MNE:ME MNG:MN "
    "MYS:MY NGA:NG NIC:NI NLD:NL NOR:NO NPL:NP NZL:NZ OMN:OM PAK:PK PAN:PA PER:PE PHL:PH POL:PL PRI:PR PRT:PT PRY:PY "
    "QAT:QA ROU:RO RUS:RU RWA:RW SAU:SA SCG:CS SEN:SN SGP:SG SLV:SV SRB:RS SVK:SK SVN:SI SWE:SE SYR:SY TAJ:TJ THA:TH "
    "TKM:TM TTO:TT TUN:TN TUR:TR TWN:TW UKR:UA URY:UY USA:US UZB:UZ VEN:VE VNM:VN YEM:YE ZAF:ZA ZWE:ZW ";

constexpr std::array SocialPackages{"com.facebook.orca", "com.facebook.mlite", "com.facebook.lite",
                                    "com.facebook.katana"};

}  // namespace

std::string DeviceRegionMechanism::ConvertISO3ToISO2(std::string_view code) {
    // The table is in capitals, so the key is raised to match: "deu" becomes "DEU", meets the row
    // DEU:DE and gives "DE".
    const std::string key = plugins::ToUpper(code);
    for (const std::string& row : plugins::Split(plugins::Trim(CountryCodes), ' ')) {
        const std::vector<std::string> codes = plugins::Split(row, ':');
        if (codes[0] == key) return codes[1];
    }
    return "US";
}

std::string DeviceRegionMechanism::GetDeviceLocalization() const {
    return ConvertISO3ToISO2(plugins::Phone::Current().device.IsoCountry());
}

bool WhitelistMechanism::HasApp(std::string_view package) {
    return plugins::Phone::Current().device.IsInstalled(package);
}

bool WhitelistMechanism::IsFbInstalled() {
    // The search stops at the first package that is installed.
    return std::ranges::any_of(SocialPackages, HasApp);
}

}  // namespace Tarvex::Quenly
