#pragma once

namespace korvath {

class AllianceManager;
class Runtime;

// The alliance screens built in code: the alliance panel and its go-online twin, the join
// dialog and its alliance rows, the members dialog and its member rows.
class AllianceTemplates {
 public:
  static constexpr const char* VIEW = "AllianceView";
  static constexpr const char* COMING_SOON = "AllianceViewComingSoon";
  static constexpr const char* JOIN_DIALOG = "JoinAllianceDialog";
  static constexpr const char* DOC_ROW = "AllianceDocViewItem";
  static constexpr const char* MEMBERS_DIALOG = "AllianceMembersDialog";
  static constexpr const char* MEMBER_ROW = "AllianceMemberView";

  static void Register(Runtime& runtime);
  // Gives the manager the template names.
  static void Assign(AllianceManager& manager);
};

}  // namespace korvath
