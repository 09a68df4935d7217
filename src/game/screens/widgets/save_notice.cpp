#include "game/screens/widgets/save_notice.h"

#include "data/data.h"
#include "engine/canvas/text/text.h"
#include "engine/platform/key_value_store.h"

SaveTrouble CurrentSaveTrouble() {
    if (!CanKeepGold()) return SaveTrouble::Damaged;
    switch (engine::KeyValueStore::Trouble()) {
        case engine::StoreTrouble::None: return SaveTrouble::None;
        case engine::StoreTrouble::DiskFull: return SaveTrouble::DiskFull;
        case engine::StoreTrouble::WriteFailed: return SaveTrouble::WriteFailed;
    }
    return SaveTrouble::WriteFailed;
}

bool CanKeepGold() {
    const auto data = Core::Data();
    return !data || data->IsDataFormatCorrect(data->DefaultContainerKey());
}

void SaveNotice::Describe(engine::Type<SaveNotice>& type) {
    type.Field("notice", &SaveNotice::notice);
    type.Field("label", &SaveNotice::label);
    type.Field("diskFullText", &SaveNotice::diskFullText);
    type.Field("writeFailedText", &SaveNotice::writeFailedText);
    type.Field("damagedText", &SaveNotice::damagedText);
}

void SaveNotice::OnFrame() {
    if (const SaveTrouble trouble = CurrentSaveTrouble(); trouble != shown) Show(trouble);
}

void SaveNotice::Show(SaveTrouble trouble) {
    shown = trouble;
    notice->SetActive(trouble != SaveTrouble::None);
    switch (trouble) {
        case SaveTrouble::None: return;
        case SaveTrouble::DiskFull: return label->SetText(diskFullText);
        case SaveTrouble::WriteFailed: return label->SetText(writeFailedText);
        case SaveTrouble::Damaged: return label->SetText(damagedText);
    }
}
