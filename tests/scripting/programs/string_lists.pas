program string_lists;
{$mode delphi}
// TStringList: lines, indexes, name=value pairs, sorting and delimited text.
uses SysUtils, Classes;

procedure Dump(const Title: string; L: TStrings);
var
  i: Integer;
begin
  Write(Title, ' (', L.Count, '):');
  for i := 0 to L.Count - 1 do Write(' [', L[i], ']');
  WriteLn;
end;

var
  L, Other: TStringList;
  i: Integer;
begin
  L := TStringList.Create;
  try
    L.Add('banana');
    L.Add('apple');
    i := L.Add('cherry');
    WriteLn('added at ', i);
    Dump('start', L);
    WriteLn(L.Strings[1], ' ', L[2], ' ', L.IndexOf('APPLE'), ' ', L.IndexOf('kiwi'));
    L.Insert(0, 'date');
    L.Delete(2);
    L[0] := 'DATE';
    Dump('edited', L);
    L.Sort;
    Dump('sorted', L);
    Write(L.Text);
    WriteLn(L.CommaText);
    L.Clear;
    WriteLn('cleared ', L.Count);

    L.Add('host=localhost');
    L.Add('port=5432');
    L.Add('name=sales db');
    WriteLn(L.Values['port'], ' ', L.Values['PORT'], ' ', L.Values['user'], '|', L.Names[2], ' ', L.ValueFromIndex[2]);
    L.Values['user'] := 'admin';
    L.Values['port'] := '6543';
    WriteLn(L.IndexOfName('user'), ' ', L.Count, ' ', L.Values['port']);
    WriteLn(L.DelimitedText);
    L.Delimiter := ';';
    WriteLn(L.DelimitedText);

    L.DelimitedText := 'x;"y z";w v;';
    Dump('delimited', L);
    L.StrictDelimiter := True;
    L.DelimitedText := 'x;"y z";w v';
    Dump('strict', L);
    L.CommaText := 'one,"two, three",four';
    Dump('comma', L);
    L.Text := 'first'#13#10'second'#10'third';
    Dump('text', L);
    WriteLn(Length(L.Text));

    Other := TStringList.Create;
    try
      Other.Add('zeta');
      Other.AddStrings(L);
      Other.Sorted := True;
      Other.Add('alpha');
      Dump('other', Other);
      WriteLn(Other.IndexOf('third'), ' ', Other.IndexOf('missing'));
      Other.Exchange(0, 1);
      Dump('exchanged', Other);
    finally
      Other.Free;
    end;

    with TStringList.Create do
    try
      Add('inside with');
      Add('second');
      WriteLn(Count, ' ', Strings[0]);
    finally
      Free;
    end;

    try
      WriteLn(L[10]);
    except
      on E: Exception do WriteLn(E.ClassName, ': ', E.Message);
    end;
  finally
    L.Free;
  end;
end.
